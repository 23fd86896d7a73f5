#pragma once
// "新朋友": the friend requests other users sent to the signed-in user, as the friends list
// holds them, each with its state. A waiting request is agreed or refused in its row
// ("sendFriendApply" with "op2"); after an answer the list is asked again, so the row shows
// its new state. One answer at a time.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Message/AgreeNewFriendDelegate.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class NewFriendViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public AgreeNewFriendDelegate {
public:
    static std::shared_ptr<NewFriendViewController> create() { return std::make_shared<NewFriendViewController>(); }
    std::string className() const override { return "NewFriendViewController"; }

    // The request rows ("queryMyFriendApply"), set before the screen is pushed.
    void setData(const nlohmann::json& rows) { data_ = rows.is_array() ? rows : nlohmann::json::array(); }
    const nlohmann::json& data() const { return data_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

    void agreeNewFriend(int64_t row) override;
    void disAgreeNewFriend(int64_t row) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return int(data_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 60; }

protected:
    void viewDidLoad() override;

private:
    void answer(int64_t row, const char* content);
    void queryMyFriendApply();

    nlohmann::json data_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tableView_;
    bool answering_ = false;
};
