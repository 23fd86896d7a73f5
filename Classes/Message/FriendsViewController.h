#pragma once
// The friends list of the messages tab ("好友"): a first row "新朋友" (the friend requests, a
// red dot while one waits for an answer), then the friends of the follow list in sections by
// the first pinyin letter of the nickname, A to Z and "#" last, with the section index at the
// right. A floating button opens the user search. The list is kept in the chat store for the
// signed-in account and replaced at each successful load; it loads again when it is next shown
// after a screen set DataManager's isFriendListReload, which the server's answer clears (a
// success or a refusal) unless it was set again while the request was out; a load that fails
// on the way keeps it, to be tried again.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Message/FriendInfoModel.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class FriendsViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    using Section = std::vector<std::shared_ptr<FriendInfoModel>>;

    static std::shared_ptr<FriendsViewController> create() { return std::make_shared<FriendsViewController>(); }
    std::string className() const override { return "FriendsViewController"; }

    const nlohmann::json& dataArr() const { return dataArr_; }
    const nlohmann::json& newfriendArr() const { return newfriendArr_; }
    // "" for the "新朋友" section, then the letters, then "#" when needed.
    const std::vector<std::string>& sectionHeadsKeys() const { return sectionHeadsKeys_; }
    const std::vector<Section>& sortedArrForArrays() const { return sortedArrForArrays_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    std::shared_ptr<ui::View> tishiView() const { return tishiView_; }

    // The requests list, then the follow list.
    void netWorkWithFrindAppirAndFollowList();
    // The friends kept for the signed-in account: replaced by a reply's rows (one save), all,
    // those of one section, forgotten.
    bool insertData(const nlohmann::json& rows);
    Section searchAllArr();
    Section searchDate(const std::string& key);
    bool deleteData();
    // Rebuilds sectionHeadsKeys and answers the friends' sections.
    std::vector<Section> getChineseStringArr();
    void addbuttonAction();

    int numberOfSectionsInTableView(ui::TableView&) override { return int(sortedArrForArrays_.size()) + 1; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    std::string titleForHeaderInSection(ui::TableView&, int section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return sectionHeadsKeys_; }
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 60; }
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0.1 : 20; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0.1; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createTableView();
    void createTishiView();
    void queryMyFriendApply();
    void queryMyFollowList();
    bool hasPendingRequest() const;
    void newFriendCell(ui::TableViewCell& cell) const;
    void friendCell(ui::TableViewCell& cell, const FriendInfoModel& person) const;

    nlohmann::json dataArr_ = nlohmann::json::array();
    nlohmann::json newfriendArr_ = nlohmann::json::array();
    std::vector<std::string> sectionHeadsKeys_;
    std::vector<Section> sortedArrForArrays_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> tishiView_;
    bool followListInFlight_ = false;
};
