// The personal tab through the app: rows by the role of "getAccountInfo", the points, the
// logout, and a late reply of an ended sign-in.

#include <future>

#include <gtest/gtest.h>

#include "Classes/AppShell/SignOut.h"
#include "Classes/Personal/MoreCell.h"
#include "Classes/SchoolClass/MyClassVController.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Messaging/Client.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/Screen.h"
#include "Tests/Personal/PersonalSupport.h"

using namespace personal;

namespace {

// Collects the names of the role-dependent rows in section 1. Only MoreCell rows count, and any
// other kind of cell is skipped.
std::vector<std::string> roleRowNames(PersonalViewController& tab) {
    std::vector<std::string> names;
    auto table = tab.myTableView();
    for (int row = 0; row < table->numberOfRowsInSection(1); ++row)
        if (auto cell = std::dynamic_pointer_cast<MoreCell>(table->cellForRowAtIndexPath({1, row})))
            names.push_back(cell->nameLable->text());
    return names;
}

}  // namespace

// Each case runs in a fresh AppHarness, so one role's rows cannot leak into the next case.
TEST(PersonalTab, RowsFollowTheRoleOfTheReplyWhateverTheTypeOfItsValues) {
    using Rows = std::vector<std::string>;
    const Rows manager{"我的园所", "设置管理员", "系统设置", "意见反馈"};
    const Rows gardens{"我的园所", "系统设置", "意见反馈"};
    struct Case {
        const char* name;
        nlohmann::json role;
        Rows rows;
        const char* firstOpens;
    };
    // In these cases a text value acts like the number it spells, so "1" works as 1. Only
    // isManager 1 adds "设置管理员", and the class row appears only for isManager 0 with type 3.
    // isManager 2 falls back to the garden rows.
    const Case cases[] = {
        {"manager", {{"isManager", 1}, {"type", 3}, {"teacherId", 40}}, manager, "MyGardenViewController"},
        {"manager flag as text", {{"isManager", "1"}, {"type", 3}}, manager, "MyGardenViewController"},
        {"teacher", {{"isManager", 0}, {"type", 3}, {"teacherId", 40}, {"schoolId", 15}}, {"我的班级", "系统设置", "意见反馈"},
         "MyClassVController"},
        {"administrator", {{"isManager", "0"}, {"type", "2"}, {"schoolId", 15}, {"teacherId", 40}}, gardens,
         "MyGardenViewController"},
        {"another manager flag", {{"isManager", 2}, {"type", 3}}, gardens, "MyGardenViewController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppHarness app;
        app.signInAs(Role::Teacher);
        app.server.reply("getAccountInfo", ok(accountInfo(c.role)));
        // queryClassList is answered so that opening MyClassVController finds a reply.
        app.server.reply("queryClassList", ok(nlohmann::json::array()));
        auto tab = openPersonalTab(app);
        ASSERT_TRUE(tab);
        const auto sent = app.server.last("getAccountInfo");
        // The request carries the signed-in account's id and token, with clientType "2".
        EXPECT_EQ(sent.form.at("accountId"), "100");
        EXPECT_EQ(sent.form.at("accountToken"), "token-100");
        EXPECT_EQ(sent.form.at("clientType"), "2");
        // 1260 is the allBeans value from accountInfo, shown as the point total.
        EXPECT_TRUE(app.ui.shows("1260"));
        EXPECT_EQ(roleRowNames(*tab), c.rows);

        // The first row must open a screen that hides the bottom bar when pushed.
        app.ui.tap(c.rows.front());
        app.runUntilIdle();
        auto opened = app.ui.visibleViewController();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->className(), c.firstOpens);
        EXPECT_TRUE(opened->hidesBottomBarWhenPushed);
        if (opened->className() == "MyClassVController") {  // asked by the reply's teacher id
            EXPECT_EQ(app.server.last("queryClassList").form.at("teacherId"), "40");
        }
    }
}

// The first reply is a 500, the second lacks allBeans and the third is a refusal. Each reopening
// of the tab sends one more getAccountInfo.
TEST(PersonalTab, PointsAndRowsKeepTheirLastValuesThroughFailuresAndRefusals) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    // A server error shows no toast and leaves the screen at its defaults.
    app.server.enqueue("getAccountInfo", support::ScriptedReply::status(500));
    auto tab = openPersonalTab(app);
    ASSERT_TRUE(tab);
    // Before any reply: no points and a non-manager's rows; the header from the sign-in keys.
    EXPECT_EQ(tab->lable1Text(), "");
    EXPECT_EQ(roleRowNames(*tab), (std::vector<std::string>{"我的园所", "系统设置", "意见反馈"}));
    EXPECT_TRUE(app.ui.shows("王老师"));
    EXPECT_TRUE(app.ui.shows("Zorbel号:zb100"));
    EXPECT_EQ(app.server.count("/upload/head/large.png"), 1);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);

    nlohmann::json noPoints = accountInfo({{"isManager", 1}});
    // Without allBeans the total reads "0", and isManager 1 gives the four manager rows.
    noPoints.erase("allBeans");
    app.server.enqueue("getAccountInfo", ok(noPoints));
    app.ui.tap("首页");
    openPersonalTab(app);
    EXPECT_EQ(tab->lable1Text(), "0");
    EXPECT_EQ(roleRowNames(*tab).size(), 4u);

    // A refusal shows its msg as a toast but keeps the points and rows from the previous reply.
    app.server.enqueue("getAccountInfo", refused("账号异常"));
    app.ui.tap("首页");
    openPersonalTab(app);
    // Three requests in all, one for each opening of the tab.
    EXPECT_EQ(app.server.count("getAccountInfo"), 3);
    EXPECT_EQ(app.ui.toastText().value_or(""), "账号异常");
    EXPECT_EQ(tab->lable1Text(), "0");
    EXPECT_EQ(roleRowNames(*tab).size(), 4u);
}

// The header's public ID and the titles of the notification settings and the points are
// drawn whole: their labels grow to the text where the screen has room.
TEST(PersonalTab, HeaderAndTitlesAreNotCutShort) {
    AppHarness app;
    app.signInAs(Role::Manager);
    // The stored aUsername becomes the header's public ID text, making the label wider than with a
    // short name.
    app.defaults().setString("zhaomin520", "aUsername");
    app.server.reply("getAccountInfo", ok(accountInfo({{"isManager", 1}})));
    ASSERT_TRUE(openPersonalTab(app));
    app.ui.layout();
    auto publicId = labelShowing(app, "Zorbel号:zhaomin520");
    ASSERT_TRUE(publicId);
    EXPECT_TRUE(drawsWholeText(publicId));
    // Besides drawing its text whole, the label must end inside the screen: its right edge in
    // window coordinates is at most the screen width.
    EXPECT_LE(publicId->convertRectTo(publicId->bounds(), app.window().get()).maxX(), ui::Screen::size().width);

    // Each row opens a screen whose title is checked, then Back returns to the tab before the next
    // row.
    for (const auto& [row, title] : {std::pair{"系统设置", "通知管理"}, std::pair{"Zorbel豆", "我的Zorbel豆"}}) {
        SCOPED_TRACE(title);
        ASSERT_TRUE(app.ui.tap(row));
        app.runUntilIdle();
        app.ui.layout();
        EXPECT_TRUE(drawsWholeText(labelShowing(app, title)));
        ASSERT_TRUE(app.ui.tapBack());
        app.runUntilIdle();
        app.ui.layout();
    }
}

// AppHarness::Broker lets im::Client reach Connected, and the end of the test checks that the
// logout drops that connection.
TEST(PersonalTab, LogoutAsksFirstThenTellsTheServerAndEndsTheSignIn) {
    AppHarness app(AppHarness::Broker);
    app.signInAs(Role::Teacher);
    auto& client = im::Client::shared();
    ASSERT_TRUE(app.runUntil([&] { return client.connectionStatus() == im::ConnectionStatus::Connected; }));
    auto& d = app.defaults();
    // These keys, the quiet hours and classfile.txt are per-user state that the logout must clear.
    d.setInteger(12, "TCClassesID");
    d.setString("大一班", "TCClassesName");
    d.setInteger(1, "vibration");
    d.setString("HaveClicked", "TCClickKindergarten");
    d.setString("张三", "isLogin_userName");
    d.setInteger(21, "TCClassesID1");
    client.setConversationNotificationQuietHours("00:00:00", 1439, nullptr, nullptr);
    ASSERT_TRUE(fnd::FileManager::writeFileAtomically(app.documentPath("classfile.txt"), "大一班"));
    app.server.reply("getAccountInfo", ok(accountInfo({{"isManager", 0}, {"type", 3}})));
    ASSERT_TRUE(openPersonalTab(app));

    app.ui.tap("退出用户");
    auto alert = ui::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(app.ui.shows("退出登录"));
    // Answering "否" cancels: nothing is sent and the tab bar stays root.
    ASSERT_TRUE(app.ui.answerAlert("否"));
    app.runUntilIdle();
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
    EXPECT_EQ(app.server.count("accountLogout"), 0);

    app.ui.tap("退出用户");
    ASSERT_TRUE(app.ui.answerAlert("是"));
    app.runUntilIdle();
    EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
    ASSERT_EQ(app.server.count("accountLogout"), 1);
    EXPECT_EQ(app.server.last("accountLogout").form.at("accountId"), "100");
    EXPECT_EQ(app.server.last("accountLogout").form.at("accountToken"), "token-100");
    // All sign-in, class and notification keys must be gone after the logout.
    for (const char* key : {"aId", "aToken", "aRongToken", "TCClassesID", "TCClassesName", "TCClassesID1", "vibration",
                            "TCClickKindergarten", "isManager", "isLogin_userName"})
        EXPECT_FALSE(d.hasKey(key)) << key;
    EXPECT_EQ(client.quietHours(), std::nullopt);  // the next user starts with notices on
    EXPECT_FALSE(d.boolForKey("is_Login"));
    EXPECT_FALSE(fnd::FileManager::fileExists(app.documentPath("classfile.txt")));
    // The messaging connection is closed, and no toast is shown.
    EXPECT_NE(client.connectionStatus(), im::ConnectionStatus::Connected);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
}

// The first getAccountInfo is held until after a logout and a new sign-in, then answered with
// result 0, errorCode 99 and an expiry message.
TEST(PersonalTab, AnEndedSignInsLateExpiryNeverEndsTheNextOne) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The handler blocks on released, so the reply stays out while the UI goes on to log out and
    // sign in again.
    app.server.replyBy("getAccountInfo", [released](const support::RecordedRequest&) {
        released.wait();
        return support::ScriptedReply::json({{"result", 0}, {"errorCode", 99}, {"msg", "账号已过期"}});
    });
    // Opening the tab sends the request that will come back late; the test does not wait for it.
    app.ui.tap("更多");

    // The user logs out and signs in again while the old session's request is still out.
    app.ui.layout();
    app.ui.tap("退出用户");
    ASSERT_TRUE(app.ui.answerAlert("是"));
    // The new sign-in's reply is scripted before the login form is submitted.
    app.server.reply("teacherLogin", app.loginReply(Role::Teacher));
    app.ui.layout();
    ASSERT_TRUE(app.ui.tap("登录"));
    app.ui.layout();
    ASSERT_TRUE(app.ui.type("账号/手机号", "zb100"));
    ASSERT_TRUE(app.ui.type("密码", "123456"));
    ASSERT_TRUE(app.ui.tap("登录"));
    // The new sign-in is complete once the tab bar is the root again.
    ASSERT_TRUE(app.runUntil([&] { return app.rootClassName() == "MainTabBarController"; }));

    // Only now does the old request get its answer, after the session it belonged to has ended.
    release.set_value();
    app.runUntilIdle();
    // No second getAccountInfo was sent. The new session stays signed in with its token, and the
    // expiry text is not shown.
    EXPECT_EQ(app.server.count("getAccountInfo"), 1);
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
    EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-100");
    EXPECT_NE(app.ui.toastText().value_or(""), SignOut::kExpiredText);
}
