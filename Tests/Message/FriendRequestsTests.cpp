// Answering friend requests, and the add-friend form that asks through the older request
// object.

#include <gtest/gtest.h>

#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/Message/AddFriendViewController.h"
#include "Classes/Message/NewFriendCell.h"
#include "Classes/Message/NewFriendViewController.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Tests/Message/MessagesTabSupport.h"

using messages::ok;

namespace {

// A friend request as the server lists it. Status 0 is unanswered and shows buttons; 1 and 2 are
// the states the agree and refuse buttons lead to. The nickname is built from the asker id and the
// picture is null.
nlohmann::json request(int asker, int status, const std::string& created) {
    return {{"afaStatus", status},       {"afaApplyUserId", asker},
            {"aNickname", "家长" + std::to_string(asker)}, {"ahImgNormal", nullptr},
            {"afaCreateTime", created}};
}

// Today's date with the given time, so a request counts as today's and its cell shows only the
// time.
std::string today(const char* time) { return fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd") + " " + time; }

struct RequestsFixture : ::testing::Test {
    AppHarness app;
    // Every test in this fixture starts with the teacher signed in.
    void SetUp() override { app.signInAs(Role::Teacher); }

    std::shared_ptr<NewFriendViewController> openRequests(const nlohmann::json& rows) {
        auto list = NewFriendViewController::create();
        list->setData(rows);
        return messages::pushOnMessagesTab(app, list);
    }
    // Runs the loop so the table is laid out before the cell is asked for. The result is null if
    // the cell is not a NewFriendCell.
    std::shared_ptr<NewFriendCell> cell(NewFriendViewController& list, int row) {
        app.runUntilIdle();
        return std::dynamic_pointer_cast<NewFriendCell>(list.tableView()->cellForRowAtIndexPath({0, row}));
    }
    // found describes the person the form asks for. Its aId is what is sent as friendId.
    std::shared_ptr<AddFriendViewController> openForm(const nlohmann::json& found) {
        auto form = AddFriendViewController::create();
        form->setDataDic(found);
        return messages::pushOnMessagesTab(app, form);
    }
};

// Records what the shared request object reports to its delegate.
struct OtherScreen : NetWorkDelegate {
    // Counts each report the shared request object sends to this delegate. The form test expects
    // both counts to stay zero.
    int finished = 0, failed = 0;
    void doNetWorkFinish(const nlohmann::json&, const NetWorkRequest&) override { ++finished; }
    void doNetWorkFailed(const net::Error&, const NetWorkRequest&) override { ++failed; }
};

}  // namespace

TEST_F(RequestsFixture, AnsweringSendsTheAnswerAndTheRowShowsItsNewState) {
    struct Case {
        const char* button;
        const char* content;
        int newStatus;
        const char* shown;
    };
    // Each case gives the button tapped, the content sent, the status the list asked again then
    // reports, and the label the cell then shows.
    for (const Case& c : {Case{"同意", "同意小伙伴", 1, "已同意"}, Case{"拒绝", "拒绝小伙伴", 2, "已拒绝"}}) {
        auto list = openRequests(nlohmann::json::array(
            {request(901, 0, today("09:05:00")), request(902, 1, "2015-03-14 20:41:05")}));
        auto first = cell(*list, 0);
        ASSERT_TRUE(first);
        EXPECT_FALSE(first->agreeButton->isHidden());
        EXPECT_FALSE(first->redLightImgView->isHidden());
        // A request from today shows hours and minutes, and the older one shows month and day.
        EXPECT_EQ(first->timeLable->text(), "09时05分");
        auto second = cell(*list, 1);
        EXPECT_TRUE(second->agreeButton->isHidden()) << "an answered request has no buttons";
        EXPECT_TRUE(second->redLightImgView->isHidden());
        EXPECT_EQ(second->agreeLabel->text(), "已同意");
        EXPECT_EQ(second->timeLable->text(), "03月14日");
        if (c.newStatus == 1) app.screenshot("friend-requests");

        // Cleared first, so the check after the answer proves the answer set it.
        DataManager::sharedManager().isFriendListReload = false;
        // The answer is held back 0.2 s, so the second tap lands while the first is still out.
        app.server.reply("sendFriendApply", support::ScriptedReply::json(ok(nlohmann::json::object())).delayed(0.2));
        // The list is asked again after the answer and reports the new status, which the reloaded
        // cell then shows.
        app.server.reply("queryMyFriendApply", ok(nlohmann::json::array(
                                                   {request(901, c.newStatus, today("09:05:00")),
                                                    request(902, 1, "2015-03-14 20:41:05")})));
        auto button = std::string(c.button) == "同意" ? first->agreeButton : first->disAgreeButton;
        ASSERT_TRUE(app.ui.tap(button));
        // This tap sends nothing: only one sendFriendApply is counted below.
        app.ui.tap(first->agreeButton);  // a second answer while the first is on its way: ignored
        app.runUntilIdle();
        ASSERT_EQ(app.server.count("sendFriendApply"), 1) << c.button;
        const auto form = app.server.last("sendFriendApply").form;
        EXPECT_EQ(form.names(),
                  (std::vector<std::string>{"accountId", "accountToken", "friendId", "operation", "content"}));
        EXPECT_EQ(form.at("friendId"), "901");
        // Answers use operation op2, while the add-friend form uses op1.
        EXPECT_EQ(form.at("operation"), "op2");
        EXPECT_EQ(form.at("content"), c.content);
        EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
        EXPECT_EQ(app.server.count("queryMyFriendApply"), 1) << "the list is asked again";
        auto answered = cell(*list, 0);
        EXPECT_EQ(answered->agreeLabel->text(), c.shown);
        EXPECT_TRUE(answered->agreeButton->isHidden());
        EXPECT_TRUE(answered->redLightImgView->isHidden());

        // Returns to the tab's root and forgets recorded requests, so the next case counts from
        // zero.
        app.ui.visibleNavigationController()->popToRootViewController(false);
        app.server.clearRequests();
    }
}

TEST_F(RequestsFixture, RefusedAndFailedAnswersLeaveTheList) {
    auto list = openRequests(nlohmann::json::array({request(901, 0, "2015-03-14 20:41:05")}));
    // A refusal shows the server's message and asks for no new list. A server error then shows the
    // network text, and the row keeps status 0 in the list's own data.
    app.server.reply("sendFriendApply", messages::refused("请求已过期"));
    ASSERT_TRUE(app.ui.tap("同意"));
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "请求已过期");
    EXPECT_EQ(app.server.count("queryMyFriendApply"), 0);
    // Waits out the toast before the next tap.
    app.advance(1.5);

    app.server.reply("sendFriendApply", support::ScriptedReply::status(500));
    ASSERT_TRUE(app.ui.tap("拒绝"));
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText().value_or(""), "网络好像有点儿问题");
    EXPECT_EQ(fnd::json::integer(list->data()[0], "afaStatus"), 0);
}

TEST(FriendRequestLogic, RequestTimesByDay) {
    struct Case {
        const char* created;
        const char* shown;
    };
    // timeText gets the created text and today's date. A time on that day gives hours and minutes,
    // and an earlier day gives month and day. Empty text, a date with no time, or free text gives
    // an empty string.
    for (const Case& c : {Case{"2015-03-14 09:05:00", "09时05分"}, Case{"2015-03-13 23:59:59", "03月13日"},
                          Case{"2014-12-31 08:00:00", "12月31日"}, Case{"", ""}, Case{"2015-03-14", ""},
                          Case{"昨天 下午", ""}})
        EXPECT_EQ(NewFriendCell::timeText(c.created, "2015-03-14"), c.shown) << c.created;
}

TEST_F(RequestsFixture, TheFormSendsItsGreetingAndGetsItsOwnReply) {
    auto form = openForm({{"aId", 1006}, {"aNickname", "敏敏老师"}});
    // The form starts with the teacher's greeting filled in, and that greeting is what is sent as
    // content.
    EXPECT_EQ(form->userNameTextField()->text(), "我是王老师");
    app.screenshot("add-friend-form");

    // Another screen takes the shared object's reports while the request is on its way.
    auto other = std::make_shared<OtherScreen>();
    app.server.reply("sendFriendApply", support::ScriptedReply::json(ok(nlohmann::json::object())).delayed(0.2));
    ASSERT_TRUE(app.ui.tap(app.ui.findTag(101)));
    app.ui.tap(app.ui.findTag(101));  // on its way: ignored
    // The delegate is handed to another screen while the request is out. The reply still reaches
    // the form, which shows the success toast, and the other screen gets no report.
    DataManager::sharedManager().netWork->setDelegate(other);
    app.runUntilIdle();

    ASSERT_EQ(app.server.count("sendFriendApply"), 1);
    const auto request = app.server.last("sendFriendApply").form;
    EXPECT_EQ(request.names(), (std::vector<std::string>{"accountId", "accountToken", "friendId", "operation", "content"}));
    // accountId is the signed-in teacher's id.
    EXPECT_EQ(request.at("accountId"), "100");
    EXPECT_EQ(request.at("friendId"), "1006");
    EXPECT_EQ(request.at("operation"), "op1");
    EXPECT_EQ(request.at("content"), "我是王老师");
    EXPECT_EQ(other->finished + other->failed, 0);
    EXPECT_EQ(app.ui.toastText().value_or(""), "申请发送成功");
    EXPECT_TRUE(DataManager::sharedManager().isFriendListReload);
    // At 1.0 s into the toast the form is still on screen. By 1.6 s it has been popped, leaving
    // only the tab's root.
    app.advance(1.0);
    EXPECT_EQ(app.ui.visibleViewController(), form) << "still shown during the toast";
    app.advance(0.6);
    EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), 1u);

    // An emptied greeting is sent empty; a refusal shows its message and keeps the form.
    form = openForm({{"aId", "1006"}});
    app.ui.clearText(form->userNameTextField());
    app.server.reply("sendFriendApply", messages::refused("对方已是您的好友"));
    ASSERT_TRUE(app.ui.tap(app.ui.findTag(101)));
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("sendFriendApply").form.at("content"), "");
    EXPECT_EQ(app.ui.toastText().value_or(""), "对方已是您的好友");
    EXPECT_EQ(app.ui.visibleViewController(), form);
}

TEST_F(RequestsFixture, TheFormNeverAsksForNobodyAndEndsAnExpiredSignIn) {
    // With no aId nothing is sent, and a toast says there is no account to ask.
    auto form = openForm({{"aNickname", "没有账号"}});
    ASSERT_TRUE(app.ui.tap(app.ui.findTag(101)));
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("sendFriendApply"), 0);
    EXPECT_EQ(app.ui.toastText().value_or(""), "找不到该用户的账号，无法发送申请");
    app.advance(1.5);

    form = openForm({{"aId", 1006}});
    // errorCode 99 ends the sign-in. The root becomes the login screen, the expired text is shown
    // and is_Login turns false. The next test gives the code as the string "99" with the same
    // outcome.
    app.server.reply("sendFriendApply", {{"result", 0}, {"errorCode", 99}, {"msg", "登录失效"}});
    ASSERT_TRUE(app.ui.tap(app.ui.findTag(101)));
    app.runUntilIdle();
    EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
    EXPECT_EQ(app.ui.toastText().value_or(""), SignOut::kExpiredText);
    EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
}

TEST_F(RequestsFixture, AnExpiredSignInEndsEvenWhenTheFormWasLeft) {
    openForm({{"aId", 1006}});
    app.server.reply("sendFriendApply",
                     support::ScriptedReply::json({{"result", 0}, {"errorCode", "99"}}).delayed(0.2));
    ASSERT_TRUE(app.ui.tap(app.ui.findTag(101)));
    // The form is popped before the delayed reply arrives, and the sign-in still ends.
    app.ui.visibleNavigationController()->popToRootViewController(false);
    app.runUntilIdle();
    EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
}
