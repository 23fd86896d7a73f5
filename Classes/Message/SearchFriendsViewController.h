#pragma once
// "添加好友": finding other users by public ID (Zorbel号) or phone number typed into the search
// bar ("findAccount"), by the QR scanner (row "扫一扫") or among the phone's contacts (row
// "手机联系人"). A found user opens the card "详情", from which a friend request is made.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/SearchBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class SearchFriendsViewController : public ui::ViewController,
                                    public ui::SearchBarDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static std::shared_ptr<SearchFriendsViewController> create() {
        return std::make_shared<SearchFriendsViewController>();
    }
    std::string className() const override { return "SearchFriendsViewController"; }

    std::shared_ptr<ui::SearchBar> searchBar() const { return searchBar_; }

    // The search with the bar's text as typed (the server judges it).
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return int(dataArr_.size()); }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 60; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;

private:
    std::vector<std::string> dataArr_{"扫一扫", "手机联系人"};
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::TableView> searchTableView_;
    bool searching_ = false;
};
