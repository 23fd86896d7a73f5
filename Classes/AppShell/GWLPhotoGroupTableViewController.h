#pragma once
// The album list of the photo picker ("相簿"): one 55-point row per album; a tap on an album
// with photos opens its grid. With multi-album choosing one grid is kept for every album, so
// the choice survives moving between albums; without it every opening starts afresh.

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/AppShell/GWLPhotoGroup.h"
#include "Classes/AppShell/GWLPhotoGroupCell.h"
#include "Classes/AppShell/GWLPhotoGroupDetailController.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class GWLPhotoGroupTableViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static std::shared_ptr<GWLPhotoGroupTableViewController> create();
    std::string className() const override { return "GWLPhotoGroupTableViewController"; }

    void setPhotoGroupArray(std::vector<std::shared_ptr<GWLPhotoGroup>> groups);
    std::vector<std::shared_ptr<GWLPhotoGroup>> photoGroupArray;
    int64_t maxCount = 0;
    GWLPhotoBlock block;
    bool multiAlbumSelect = false;
    bool canMultiAlbumSelect() const { return multiAlbumSelect; }
    std::shared_ptr<GWLPhotoGroupDetailController> photoGroupDetailController;
    std::weak_ptr<ui::View> errorMessageView;

    std::shared_ptr<ui::TableView> tableView;

    void reloadData();
    // A tap on the row of album `index`.
    void didSelectRowAtIndex(size_t index);
    // The library could not be read.
    void showErrorMessageView();

    // One section per album, one row each.
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return GWLPhotoGroupCell::kRowHeight; }
    bool shouldHighlightRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void cancel(ui::BarButtonItem&);
};
