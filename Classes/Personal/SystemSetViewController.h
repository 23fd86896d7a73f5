#pragma once
// "通知管理": one switch, "消息通知", that turns chat notices of friend chats and class groups
// on or off. Off sets the messaging client's quiet hours over the whole day, on removes them;
// either way the choice is stored in the user default "vibration" (1 off, 2 on) and
// announced with the notification "vibration", which the receivers follow.

#include <memory>
#include <string>

#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class SystemSetViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static std::shared_ptr<SystemSetViewController> create() { return std::make_shared<SystemSetViewController>(); }
    std::string className() const override { return "SystemSetViewController"; }

    // The switch's value-changed action.
    void Click1(ui::Switch& toggle);
    // Posts the notification `name` with the userInfo {name: value}.
    static void setUpWithDictNum(int value, const std::string& name);

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 55; }
    double heightForFooterInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::TableView> tableView_;
};
