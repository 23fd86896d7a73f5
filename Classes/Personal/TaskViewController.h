#pragma once
// "任务": the daily tasks by which a teacher earns reward points, for the class the home tab
// chose: the sign-in (with today's state, asked on every appearance), the class album, the
// attendance, the class notices and chatting, each row opening the screen where the task is
// done. "?" opens the page that explains the points.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

class TaskViewController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The class id at its full width.
    static std::shared_ptr<TaskViewController> create(int64_t classId) {
        auto screen = std::make_shared<TaskViewController>();
        screen->classesID_ = classId;
        return screen;
    }
    std::string className() const override { return "TaskViewController"; }

    int64_t classesID() const { return classesID_; }
    // The sign-in row's state: "已签到" once the server says today's sign-in is made, else "去签到".
    static std::string checkInStateText(const nlohmann::json& isTodayCheckIn);

    void rightButtonAction();  // "?": the points page
    // A title of "任务" with a question mark beside it (nothing uses it).
    void setNavtitleView();

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 5; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;
    double heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 20 : 10; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override;

    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void _initRootNavigationBarRightItem();
    void addTableView();
    void requestCheckInResult();
    void push(const std::shared_ptr<ui::ViewController>& screen, bool hidesBottomBar);
    // The chat task: the messages tab, and this list leaves the home tab's stack.
    void communicate();

    int64_t classesID_ = 0;
    nlohmann::json isTodayCheckIn_;  // null until the first reply
    std::shared_ptr<ui::TableView> tableView_;
};
