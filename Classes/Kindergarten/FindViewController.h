/*
 * Declares the screen as its own search-bar delegate and table data source and delegate. A search
 * fills `dataArr_`, which gives both the row count and the rows. The accessors expose the bar, the
 * table and the list read-only.
 */
#pragma once
// "查询机构": institutions found by a keyword ("findInstitution"); a row opens its card. No
// screen opens it: it is built so that it can be pushed when one does.

#include <memory>
#include <string>
#include <vector>

#include "Classes/Kindergarten/Institution.h"
#include "Platform/UI/SearchBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class FindViewController : public ui::ViewController,
                           public ui::SearchBarDelegate,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    static std::shared_ptr<FindViewController> create() {
        auto vc = std::make_shared<FindViewController>();
        // The view is not extended under the bars, which is what the frames in `viewDidLoad`,
        // starting at y 0, assume.
        vc->extendsUnderBars = false;
        return vc;
    }
    std::string className() const override { return "FindViewController"; }

    std::shared_ptr<ui::SearchBar> mySearchBar() const { return mySearchBar_; }
    std::shared_ptr<ui::TableView> myTableView() const { return myTableView_; }
    const std::vector<std::shared_ptr<Institution>>& dataArr() const { return dataArr_; }

    void backAction();

    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;

    // One row per found institution, in one section.
    int numberOfRowsInSection(ui::TableView&, int) override { return int(dataArr_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 100; }
    // A near-zero height keeps the grouped style's header from taking space.
    double heightForHeaderInSection(ui::TableView&, int) override { return 0.01; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    void setnavagationLeftBtn();
    void showFound(const nlohmann::json& reply);

    std::shared_ptr<ui::SearchBar> mySearchBar_;
    std::shared_ptr<ui::TableView> myTableView_;
    std::vector<std::shared_ptr<Institution>> dataArr_;
};
