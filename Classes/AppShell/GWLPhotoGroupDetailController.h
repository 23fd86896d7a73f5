#pragma once
// The photo grid of the picker: four photos a row, the newest first; a tap chooses or
// un-chooses a photo up to `maxCount`, the title counts the choice ("%zd / %zd"), and "完成"
// makes the full-screen images off the main loop, dismisses the picker and hands them to the
// block in the order chosen.

#include <cstdint>
#include <memory>
#include <vector>

#include "Classes/AppShell/GWLPhotoCell.h"
#include "Classes/AppShell/GWLPhotoGroup.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"

class GWLPhotoGroupDetailController : public ui::ViewController,
                                      public ui::CollectionViewDataSource,
                                      public ui::CollectionViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "photoCell";
    static std::shared_ptr<GWLPhotoGroupDetailController> create();
    std::string className() const override { return "GWLPhotoGroupDetailController"; }

    // The album's photos; item r shows photo photosCount - r.
    void setPhotoALAssets(const std::vector<std::shared_ptr<GWLPhotoALAssets>>& assets);

    std::vector<std::shared_ptr<GWLPhotoALAssets>> photoALAssets;
    int64_t photosCount = -1;
    std::vector<std::shared_ptr<GWLPhotoALAssets>> selectedPhotos;
    std::vector<gfx::Image> imageArray;
    int64_t maxCount = 0;
    GWLPhotoBlock block;

    std::shared_ptr<ui::CollectionView> collectionView;
    std::shared_ptr<ui::BarButtonItem> doneItem;

    // A tap on item `index` of the grid.
    void didSelectItemAtIndex(size_t index);
    void done();
    std::shared_ptr<GWLPhotoCell> cellForItemAtIndex(size_t index) const;

    int numberOfItemsInSection(ui::CollectionView&, int) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath ip) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collection, ui::IndexPath ip) override;
    std::string countTitle() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void doneTapped(ui::BarButtonItem&);
    void reloadData();
    std::shared_ptr<GWLPhotoALAssets> assetForItem(size_t index) const;
};
