#pragma once
// The group list of the messages tab ("群组"): the chat groups of the signed-in user, asked
// once when the screen is built ("queryAccountGroupList"); a tap opens the group's chat.
// An empty list shows the hint "还没有群组哦".

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class OfficialNumberViewController : public ui::ViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static std::shared_ptr<OfficialNumberViewController> create() {
        return std::make_shared<OfficialNumberViewController>();
    }
    std::string className() const override { return "OfficialNumberViewController"; }

    const nlohmann::json& data() const { return data_; }
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    std::shared_ptr<ui::View> tishiView() const { return tishiView_; }

    int numberOfRowsInSection(ui::TableView&, int) override { return int(data_.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 73; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void createTableView();
    void loadGroups();
    void openGroup(const nlohmann::json& group);

    nlohmann::json data_ = nlohmann::json::array();
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> tishiView_;
};
