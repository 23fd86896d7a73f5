// The class home tab through the app: gating by role and class, choosing a class, the
// messaging connection's status 6, the page scrolled to its last buttons.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataCenter.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/SchoolClass/ClassMainViewController.h"
#include "Classes/SchoolClass/ClassRecordFiles.h"
#include "Classes/SchoolClass/TCChooseClassViewController.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Messaging/Client.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/ScrollView.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// A class list with result 1 and two classes in order, ids 12 and 13. Only the first carries
// claMeta and hasCurr, so the second, sparser entry must still be filed and chosen.
const nlohmann::json kClassList = {{"result", 1},
                                   {"returnResult",
                                    {{{"claId", 12}, {"claName", "大一班"}, {"claMeta", "m"}, {"hasCurr", 1}},
                                     {{"claId", 13}, {"claName", "中二班"}}}}};

}  // namespace

TEST(HomeTab, GatesButtonsAndChooserByRole) {
    struct Case {
        std::optional<Role> role;  // nullopt: an account with no role here
        const char* prompt;
    };
    // Each role expects one prompt, both on the home tab and in every toast. Managers are asked
    // for a kindergarten, teachers and employees for a class, and an account without a role is
    // refused.
    for (const Case& c : {Case{Role::Manager, "请选择园所"}, Case{Role::Teacher, "请选择班级"},
                          Case{Role::Employee, "请选择班级"}, Case{std::nullopt, "您没有权限"}}) {
        // A new harness for each case keeps one role's defaults and screens out of the next.
        AppHarness app;
        // The roleless case still signs in, as Employee, and is then demoted by zeroing the stored
        // "type" below.
        app.signInAs(c.role.value_or(Role::Employee));
        if (!c.role) {
            // A fresh tab bar reads the role anew.
            app.defaults().setInteger(0, "type");
            app.delegate->window->setRootViewController(MainTabBarController::create());
            app.runUntilIdle();
        }
        SCOPED_TRACE(c.prompt);
        // The prompt must be on screen before any button is tried; on failure the dump prints the
        // whole screen.
        ASSERT_TRUE(app.ui.shows(c.prompt)) << app.ui.dump();
        auto home = std::dynamic_pointer_cast<ClassMainViewController>(app.ui.visibleViewController());
        ASSERT_TRUE(home);
        // Tags 0 to 5 cover the six titles of kButtonTitles. With no class chosen, each tap must
        // only raise the prompt as a toast and leave the home tab visible.
        for (int tag = 0; tag < 6; ++tag) {
            const std::string button = ClassMainViewController::kButtonTitles[tag];
            ASSERT_TRUE(app.ui.tap(button)) << button;
            app.runUntilIdle();
            EXPECT_EQ(app.ui.toastText().value_or(""), c.prompt);
            EXPECT_EQ(app.ui.visibleViewController()->className(), "ClassMainViewController");
            app.advance(1.5);  // the toast goes
        }
        // Without a role, even the prompt itself leads nowhere: tapping it gives the refusal toast
        // and keeps the home tab.
        if (!c.role) {
            app.ui.tap(c.prompt);
            app.runUntilIdle();
            EXPECT_EQ(app.ui.toastText().value_or(""), "您没有权限");
            EXPECT_EQ(app.ui.visibleViewController()->className(), "ClassMainViewController");
            app.advance(1.5);  // the toast goes
        }
    }
}

TEST(HomeTab, TeacherChoosesClassWhichFilesItAndOpensItsScreens) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    // The reply is set before the tap, so the chooser's first request gets the two classes.
    app.server.reply("queryClassList", kClassList);
    ASSERT_TRUE(app.ui.tap("请选择班级"));
    app.runUntilIdle();
    ASSERT_EQ(app.ui.visibleViewController()->className(), "TCChooseClassViewController");
    // A teacher's query names the teacher by teacherId ("40" for the harness account) and sends no
    // schoolId. The employee query in RefusedClassListKeepsFilesAndTags sends schoolId instead;
    // both carry the account token.
    EXPECT_EQ(app.server.last("queryClassList").form.at("teacherId"), "40");
    EXPECT_FALSE(app.server.last("queryClassList").form.contains("schoolId"));
    EXPECT_EQ(app.server.last("queryClassList").form.at("accountToken"), "token-100");
    // The chooser files the class names as soon as the list arrives, in reply order, before any
    // class is picked.
    EXPECT_EQ(ClassRecordFiles::readClassNames(), (std::vector<std::string>{"大一班", "中二班"}));
    app.screenshot("class-chooser");

    // Picking the second row stores its claId 13, its name and its row index 1 under the TC keys.
    // The clock is advanced a second before the test checks that the home tab, now showing the
    // class, is visible.
    ASSERT_TRUE(app.ui.tap("中二班"));
    app.runUntilIdle();
    app.advance(1);
    EXPECT_EQ(app.defaults().integerForKey("TCClassesID"), 13);
    EXPECT_EQ(app.defaults().stringForKey("TCClassesName"), "中二班");
    EXPECT_EQ(app.defaults().integerForKey("TCSelectIndexRow"), 1);
    EXPECT_EQ(app.ui.visibleViewController()->className(), "ClassMainViewController");
    EXPECT_TRUE(app.ui.shows("中二班"));
    app.screenshot("home-tab");

    // An empty attendance list is enough here. The check is that the attendance query sends the
    // stored class as classId 13, so the choice reaches later screens.
    app.server.reply("queryAtteList", {{"result", 1}, {"returnResult", nlohmann::json::array()}});
    ASSERT_TRUE(app.ui.tap("每日考勤"));
    app.runUntilIdle();
    EXPECT_EQ(app.ui.visibleViewController()->className(), "AttendViewController");
    EXPECT_EQ(app.server.last("queryAtteList").form.at("classId"), "13");
}

// An employee's list is asked for by schoolId (15 here). The first request files both classes; a
// second request is then refused with result 0.
TEST(HomeTab, RefusedClassListKeepsFilesAndTags) {
    AppHarness app;
    app.signInAs(Role::Employee);
    app.server.enqueue("queryClassList", kClassList);
    app.ui.tap("请选择班级");
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("queryClassList").form.at("schoolId"), "15");
    // Going back and letting a second pass returns to the home tab, so the chooser can be opened
    // again.
    app.ui.tapBack();
    app.advance(1);

    app.server.reply("queryClassList", {{"result", 0}, {"msg", "没有权限"}});
    app.ui.tap("请选择班级");
    app.runUntilIdle();
    // The refusal shows the reply's msg as the toast. The files written by the earlier success are
    // left as they were, down to the claId 13 of record 1.
    EXPECT_EQ(app.ui.toastText().value_or(""), "没有权限");
    EXPECT_EQ(ClassRecordFiles::readClassNames(), (std::vector<std::string>{"大一班", "中二班"}));
    EXPECT_EQ(ClassRecordFiles::recordAt(1)->claId, 13);
}

TEST(HomeTab, ManagerFirstMeetsKindergartenChooser) {
    AppHarness app;
    app.signInAs(Role::Manager);
    // A manager's tap opens the region chooser rather than the class chooser, and no class list is
    // requested at all.
    app.ui.tap("请选择园所");
    app.runUntilIdle();
    app.advance(1);
    EXPECT_EQ(app.ui.visibleViewController()->className(), "TCChooseRegionViewController");
    EXPECT_EQ(app.server.count("queryClassList"), 0);
}

TEST(HomeTab, ReceivesObserverRolesAndSignsOutOnStatusSix) {
    // The Broker harness talks to a running messaging broker, so the shared client must actually
    // reach Connected before the test goes on.
    AppHarness app(AppHarness::Broker);
    app.signInAs(Role::Teacher);
    auto& client = im::Client::shared();
    ASSERT_TRUE(app.runUntil([&] { return client.connectionStatus() == im::ConnectionStatus::Connected; }));
    // An empty permission.data is written so that its deletion on sign-out can be seen.
    fnd::FileManager::writeFileAtomically(app.documentPath("permission.data"), "[]");

    // The same user signs in elsewhere: the session is taken over.
    im::Client other;
    // A second client connects to the same broker with the app's own stored token. The app must
    // answer by returning to the sign-in screen with the expired-or-elsewhere toast, clearing
    // is_Login and deleting permission.data.
    other.init(app.broker->appKey(), app.broker->host(), app.broker->port());
    other.connect(app.defaults().stringForKey("aRongToken"), nullptr, nullptr, nullptr);
    ASSERT_TRUE(app.runUntil([&] { return app.rootClassName() == "LogAndRegViewController"; }));
    EXPECT_EQ(app.ui.toastText().value_or(""), "账号密码过期，或已在其他地方登陆，请重新登陆");
    EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
    EXPECT_FALSE(fnd::FileManager::fileExists(app.documentPath("permission.data")));
    // The second client logs out so it leaves no session behind on the broker.
    other.logout();
}

// The page starts under the navigation bar and scrolls far enough that every button's label
// shows above the tab bar, drawn there and not covered.
TEST(HomeTab, EveryButtonLabelScrollsIntoViewAboveTheTabBar) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto window = app.window();
    auto date = app.ui.find(ClassMainViewController::dateText(fnd::Date::now()));
    ASSERT_TRUE(date);
    // In window coordinates, the date label's origin must sit at y 64 + 60 = 124.
    EXPECT_EQ(date->convertPointTo({0, 0}, window.get()).y, 64 + 60);

    // The first scroll view found is taken as the page.
    auto page = app.ui.find<ui::ScrollView>();
    ASSERT_TRUE(page);
    page->drag({0, 1000});  // a long drag up: the page stops at its end
    app.runUntilIdle();
    // The window is rendered at scale 1, so label points map one to one onto image pixels for the
    // ink count.
    const gfx::Image shot = ui::Renderer::render(window, 1.0);
    for (const char* title : ClassMainViewController::kButtonTitles) {
        SCOPED_TRACE(title);
        auto label = app.ui.find(title);
        ASSERT_TRUE(label);
        const gfx::Rect onScreen = label->convertRectTo(label->bounds(), window.get());
        // Each label's window rectangle must lie between y 64 and y 667 - 49 = 618.
        EXPECT_GE(onScreen.minY(), 64);
        EXPECT_LE(onScreen.maxY(), 667 - 49);
        // Ink counts pixels whose r + g + b is under 0.6. A black pixel (sum 0) counts; a mid-grey
        // one (1.5) or a white one (3) does not. More than 30 such pixels inside the rectangle
        // means the text was really drawn there.
        int ink = 0;
        for (int y = int(onScreen.minY()); y < int(onScreen.maxY()); ++y)
            for (int x = int(onScreen.minX()); x < int(onScreen.maxX()); ++x) {
                const gfx::Color c = shot.pixel(x, y);
                if (c.r + c.g + c.b < 0.6) ++ink;
            }
        EXPECT_GT(ink, 30);
    }
}

TEST(HomeTab, DateHeaderTexts) {
    // 2016-03-06 was a Sunday.
    fnd::Date sunday(1457265600);  // 12:00 UTC
    EXPECT_EQ(ClassMainViewController::weekdayText(sunday), "星期日");
    // Adding 86400 seconds, one day, moves the Sunday to Monday. The date text has no zero
    // padding, so the result reads 3月6日.
    EXPECT_EQ(ClassMainViewController::weekdayText(sunday.addingTimeInterval(86400)), "星期一");
    EXPECT_EQ(ClassMainViewController::dateText(sunday), "2016年3月6日");
}

// The update prompt nothing opens: the version query goes through the older request object,
// whose delegate the home tab made itself; the alert's answer opens the installation address.
TEST(HomeTab, UpdatePromptAsksTheVersionAndInstallsOnTheRightAnswer) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    auto home = std::dynamic_pointer_cast<ClassMainViewController>(app.ui.visibleViewController());
    ASSERT_TRUE(home);
    // The home tab has installed itself as delegate of the shared DataManager's netWork object,
    // which the version query below goes through.
    EXPECT_EQ(DataManager::sharedManager().netWork->delegate(), std::static_pointer_cast<NetWorkDelegate>(home));

    // The reply carries a msg, yet no toast follows. Only the request itself is checked: it is
    // sent once, with query type 2.
    app.server.reply("checkUpdate", {{"result", 1}, {"msg", "有新版本"}});
    home->checkVersionUpdate();
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("checkUpdate"), 1);
    EXPECT_EQ(app.server.last("checkUpdate").query.at("type"), "2");
    EXPECT_EQ(app.ui.toastText(), std::nullopt) << "the reply is not read";

    // myDic is the shared DataCenter dictionary from which the alert handler reads
    // returnResult.ivUrl; each case sets it before answering.
    auto& myDic = DataCenter::sharedInstance().myDic;
    // Each case pairs an alert tag with a button index. Tag 112 installs on index 0 and tag 111 on
    // index 1. The other index of each, any other tag such as 7, and an empty dictionary open
    // nothing.
    const struct {
        nlohmann::json myDic;
        int tag;
        int index;
        bool opens;
    } answers[] = {
        {{{"returnResult", {{"ivUrl", "https://dl.example.cn/app.plist"}}}}, 112, 0, true},
        {{{"returnResult", {{"ivUrl", "https://dl.example.cn/app.plist"}}}}, 112, 1, false},
        {{{"returnResult", {{"ivUrl", "https://dl.example.cn/app.plist"}}}}, 111, 1, true},
        {{{"returnResult", {{"ivUrl", "https://dl.example.cn/app.plist"}}}}, 111, 0, false},
        {{{"returnResult", {{"ivUrl", "https://dl.example.cn/app.plist"}}}}, 7, 0, false},
        {nlohmann::json::object(), 112, 0, false},  // nothing filled the dictionary
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(std::to_string(answer.tag) + "/" + std::to_string(answer.index));
        myDic = answer.myDic;
        auto alert = ui::AlertView::create("", "", "取消", {"更新"});
        alert->setTag(answer.tag);
        // Opened URLs are counted before each answer, so a case is judged by how many it adds:
        // zero or one.
        const size_t before = ui::Application::shared().openedURLs().size();
        home->alertViewClickedButtonAtIndex(*alert, answer.index);
        const auto& opened = ui::Application::shared().openedURLs();
        ASSERT_EQ(opened.size(), before + (answer.opens ? 1 : 0));
        if (answer.opens) {
            // The opened address is the manifest-download address with ivUrl appended after
            // "url=".
            EXPECT_EQ(opened.back(), "itms-services://?action=download-manifest&url=https://dl.example.cn/app.plist");
        }
    }
    // Emptying the shared dictionary keeps the last case's contents out of later tests.
    myDic = nlohmann::json::object();
}
