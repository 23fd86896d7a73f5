// The daily tasks, opened by the class home tab's "任务" button: the sign-in state and where
// each row leads, with the class id at its full width.

#include <gtest/gtest.h>

#include "Classes/AppShell/BeanWebViewController.h"
#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/Notice/ClaMessageViewController.h"
#include "Classes/Personal/SignViewController.h"
#include "Classes/Personal/TaskViewController.h"
#include "Classes/SchoolClass/AttendViewController.h"
#include "Platform/UI/NavigationController.h"
#include "Tests/Personal/PersonalSupport.h"

using namespace personal;

namespace {

// A class id wider than 32 bits.
constexpr int64_t kClassId = 5000000000123;

// open() stores a class id wider than 32 bits and the class name, then sets standing replies. The
// enqueued firstState answers only the first checkInResult, and later requests fall back to the
// standing "isTodayCheckIn" 1. That is why the row reads 已签到 after each return.
struct TaskFixture : ::testing::Test {
    AppHarness app;
    std::shared_ptr<TaskViewController> tasks;

    void open(const nlohmann::json& firstState) {
        app.signInAs(Role::Teacher);
        app.defaults().setInteger(kClassId, "TCClassesID");
        app.defaults().setString("小一班", "TCClassesName");
        app.server.reply("checkInResult", ok({{"isTodayCheckIn", 1}}));
        app.server.reply("checkIn", ok({{"isTodayCheckIn", 1}}));
        app.server.reply("queryAtteList", ok(nlohmann::json::array()));
        app.server.enqueue("checkInResult", firstState);
        app.ui.tap("任务");
        app.runUntilIdle();
        tasks = visible<TaskViewController>(app);
        ASSERT_TRUE(tasks);
    }
    // Finds the sign-in state label in row 0 as the one placed right of x = 200. Returns "" if no
    // such label exists.
    std::string state() {
        auto cell = tasks->tableView()->cellForRowAtIndexPath({0, 0});
        for (auto& view : cell->contentView()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->frame().origin.x > 200)
                return label->text();
        return "";
    }
    std::shared_ptr<MainTabBarController> tabBar() {
        return std::dynamic_pointer_cast<MainTabBarController>(app.window()->rootViewController());
    }
};

}  // namespace

TEST_F(TaskFixture, EachRowOpensItsScreenForTheClassAndComingBackAsksTheSignInStateAgain) {
    open(ok(nlohmann::json::object()));
    EXPECT_EQ(tasks->classesID(), kClassId);
    EXPECT_TRUE(tasks->hidesBottomBarWhenPushed);
    const auto asked = app.server.last("checkInResult");
    EXPECT_EQ(asked.form.at("accountId"), "100");
    EXPECT_EQ(asked.form.at("accountToken"), "token-100");
    EXPECT_EQ(asked.form.at("clientType"), "2");
    EXPECT_EQ(state(), "去签到");  // no "isTodayCheckIn" in the reply

    struct Row {
        const char* name;
        const char* opens;
        int64_t messType;  // of the class message list
    };
    const Row rows[] = {{"签到", "SignViewController", 0},
                        {"发相册", "ClaMessageViewController", 2},
                        {"考勤", "AttendViewController", 0},
                        {"发公告", "ClaMessageViewController", 3}};
    // One checkInResult came from opening the list, and each return adds one more.
    int appearances = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(app.ui.tap(row.name));
        app.runUntilIdle();
        auto opened = app.ui.visibleViewController();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->className(), row.opens);
        if (auto list = std::dynamic_pointer_cast<ClaMessageViewController>(opened)) {
            EXPECT_EQ(list->classId, kClassId);
            EXPECT_EQ(list->messType, row.messType);
            EXPECT_TRUE(list->hidesBottomBarWhenPushed);
        }
        if (auto attendance = std::dynamic_pointer_cast<AttendViewController>(opened)) {
            EXPECT_EQ(attendance->classID(), kClassId);
            // The attendance request must carry the whole 64-bit id as decimal text, not a
            // truncated value.
            EXPECT_EQ(app.server.last("queryAtteList").form.at("classId"), "5000000000123");
        }
        ASSERT_TRUE(app.ui.swipeBack());
        app.runUntilIdle();
        EXPECT_EQ(app.ui.visibleViewController(), tasks);
        EXPECT_EQ(app.server.count("checkInResult"), ++appearances);
        EXPECT_EQ(state(), "已签到");
    }

    // The right bar button's custom view opens the points web page.
    ASSERT_TRUE(app.ui.tap(app.ui.visibleNavigationController()->topViewController()->navigationItem()
                               .rightBarButtonItem()
                               ->customView));
    app.runUntilIdle();
    EXPECT_TRUE(visible<BeanWebViewController>(app));
}

TEST_F(TaskFixture, ARefusedStateLeavesTheRowAsItWas) {
    // A boolean true also reads as signed in.
    open(ok({{"isTodayCheckIn", true}}));
    EXPECT_EQ(state(), "已签到");
    // Queued for the next checkInResult, the one made on returning from the sign-in screen.
    app.server.enqueue("checkInResult", refused("服务繁忙"));
    app.ui.tap("签到");
    app.runUntilIdle();
    app.ui.swipeBack();
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "服务繁忙");
    EXPECT_EQ(state(), "已签到");
}

TEST_F(TaskFixture, ChattingLeadsToTheMessagesTabAndThePersonalTabSkipsOneRefresh) {
    app.server.reply("getAccountInfo", ok(accountInfo({{"isManager", 0}, {"type", 3}})));
    open(ok({{"isTodayCheckIn", 0}}));
    app.ui.tap("沟通");
    app.runUntilIdle();
    // 沟通 switches to tab 1, the messages tab.
    EXPECT_EQ(tabBar()->selectedIndex(), 1);
    EXPECT_EQ(app.ui.visibleViewController()->className(), "MessageContainerViewController");

    // The home tab shows its own screen again, not the task list.
    app.ui.tap("首页");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.visibleViewController()->className(), "ClassMainViewController");

    openPersonalTab(app);
    // The first visit to the personal tab after chatting sends no account request and removes the
    // stored flag. The next visit asks again.
    EXPECT_EQ(app.server.count("getAccountInfo"), 0);
    EXPECT_FALSE(app.defaults().hasKey("TCIsCilckCommunication"));
    app.ui.tap("首页");
    openPersonalTab(app);
    EXPECT_EQ(app.server.count("getAccountInfo"), 1);
}
