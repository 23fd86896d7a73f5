/*
 * Tests the forgot-password screen, presented in its own navigation controller, plus
 * CountdownLabel::format directly. Requesting a code checks and trims the phone number and, on
 * success only, starts a 120-second countdown that blocks more requests until it ends. Submitting
 * checks both texts, sends them trimmed and dismisses the screen on success. Further cases cover
 * the return key's focus order and that leaving mid-countdown frees both the screen and the label.
 */
#include <gtest/gtest.h>

#include "Classes/Account/ForgetPWViewController.h"
#include "Platform/UI/CountdownLabel.h"
#include "Tests/Account/AccountScreens.h"

namespace {

// A success reply with an empty returnResult, shared by both endpoints.
nlohmann::json ok() { return {{"result", 1}, {"returnResult", ""}}; }

class ForgotPassword : public ::testing::Test {
protected:
    void SetUp() override { screen = account_test::present(app, ForgetPWViewController::create()); }
    // Null whenever no countdown label is in the window, which is how the tests tell a countdown
    // has ended or never began.
    std::shared_ptr<ui::CountdownLabel> countdown() const { return app.ui.find<ui::CountdownLabel>(); }
    AppHarness app;
    std::shared_ptr<ForgetPWViewController> screen;
};

}  // namespace

// mm and ss become zero-padded minutes and seconds, other characters stay: 119 gives 01分59秒, and
// 3723 with HH gives 1 hour, 2 minutes, 3 seconds as 01:02:03.
TEST(CountdownLabel, FormatsMinutesAndSecondsAndLeavesOtherCharacters) {
    const std::pair<int, const char*> cases[] = {
        {120, "02分00秒后进行下次请求"}, {119, "01分59秒后进行下次请求"}, {5, "00分05秒后进行下次请求"}, {0, "00分00秒后进行下次请求"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(ui::CountdownLabel::format("mm分ss秒后进行下次请求", seconds), text);
    EXPECT_EQ(ui::CountdownLabel::format("HH:mm:ss", 3723), "01:02:03");
}

TEST_F(ForgotPassword, ACodeStartsTheTwoMinuteWaitThatBlocksTheButton) {
    app.ui.tap("获取验证码");
    EXPECT_EQ(app.ui.toastText(), "手机号不能为空");
    app.advance(1);
    // A phone of only blanks is refused like an empty one, with no request sent.
    account_test::type(app, "手机号", "   ");
    app.ui.tap("获取验证码");
    EXPECT_EQ(app.ui.toastText(), "手机号不能为空");
    EXPECT_EQ(app.server.count("getMobileCheckCode"), 0);
    app.advance(1);

    app.server.reply("getMobileCheckCode", ok());
    // The blanks typed before are cleared so the field holds just the new number.
    app.ui.clearText(account_test::field(app, "手机号"));
    account_test::type(app, "手机号", " 13800138000 ");
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    // The number arrives trimmed, and no accountId is sent because nobody is signed in here.
    EXPECT_EQ(app.server.last("getMobileCheckCode").form.at("mobile"), "13800138000");
    EXPECT_FALSE(app.server.last("getMobileCheckCode").form.contains("accountId"));
    EXPECT_EQ(app.ui.toastText(), "发送成功");
    EXPECT_TRUE(app.ui.shows("02分00秒后进行下次请求"));
    account_test::screenshot(app, "forgot-password-countdown");

    app.advance(1);
    EXPECT_TRUE(app.ui.shows("01分59秒后进行下次请求"));
    // Tapping during the countdown sends nothing: the count stays at the first request.
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("getMobileCheckCode"), 1);

    // 1 + 118 = 119 seconds have passed, leaving one; at 120 the label is gone and the next tap
    // sends a second request.
    app.advance(118);
    EXPECT_TRUE(app.ui.shows("00分01秒后进行下次请求"));
    app.advance(1);
    EXPECT_EQ(countdown(), nullptr);
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("getMobileCheckCode"), 2);
}

TEST_F(ForgotPassword, ARefusedOrFailedCodeRequestStartsNoCountdown) {
    app.server.enqueue("getMobileCheckCode", {{"result", 0}, {"msg", "该手机号未绑定"}});
    // Enqueued replies answer in order: the refusal's msg is shown, then the 500 gives the
    // screen's own "发送失败", and neither starts a countdown.
    app.server.enqueue("getMobileCheckCode", support::ScriptedReply::status(500));
    account_test::type(app, "手机号", "13800138000");
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "该手机号未绑定");
    EXPECT_EQ(countdown(), nullptr);
    app.advance(1);
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "发送失败");
    EXPECT_EQ(countdown(), nullptr);
}

TEST_F(ForgotPassword, SubmitChecksBothTextsSendsThemTrimmedAndClosesOnSuccess) {
    app.ui.tap("提交");
    EXPECT_EQ(app.ui.toastText(), "手机号不能为空");
    app.advance(1);
    account_test::type(app, "手机号", "13800138000");
    app.ui.tap("提交");
    EXPECT_EQ(app.ui.toastText(), "验证码不能为空");
    EXPECT_EQ(app.server.count("findPassword"), 0);
    app.advance(1);

    // The three replies answer the three submits in order: refusal, HTTP failure, then success.
    // The typed texts stay after a refusal, and the code typed as " 123456" is sent as "123456".
    app.server.enqueue("findPassword", {{"result", 0}, {"msg", "验证码错误"}});
    app.server.enqueue("findPassword", support::ScriptedReply::status(502));
    app.server.enqueue("findPassword", ok());
    account_test::type(app, "验证码", " 123456");
    app.ui.tap("提交");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "验证码错误");
    EXPECT_TRUE(app.ui.shows("13800138000"));
    EXPECT_TRUE(app.ui.shows(" 123456"));
    app.advance(1);
    app.ui.tap("提交");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "提交失败");
    app.advance(1);

    app.ui.tap("提交");
    app.runUntilIdle();
    const auto form = app.server.last("findPassword").form;
    EXPECT_EQ(form.at("mobile"), "13800138000");
    EXPECT_EQ(form.at("code"), "123456");
    EXPECT_EQ(app.ui.toastText(), "密码已发送至手机,请登录后修改");
    app.advance(1);
    // No presented controller over the root shows the screen dismissed itself one second after the
    // success toast.
    EXPECT_EQ(app.window()->rootViewController()->presentedViewController(), nullptr);
}

TEST_F(ForgotPassword, ReturnMovesFromPhoneToCodeThenCloses) {
    auto phone = account_test::field(app, "手机号");
    auto code = account_test::field(app, "验证码");
    // Return on the phone field moves focus to the code field; return there only resigns focus.
    app.ui.tap(phone);
    app.ui.pressReturn();
    EXPECT_TRUE(code->isFirstResponder());
    app.ui.pressReturn();
    EXPECT_FALSE(code->isFirstResponder());
}

TEST_F(ForgotPassword, LeavingDuringTheCountdownStopsIt) {
    app.server.reply("getMobileCheckCode", ok());
    account_test::type(app, "手机号", "13800138000");
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    std::weak_ptr<ui::CountdownLabel> label = countdown();
    ASSERT_FALSE(label.expired());
    std::weak_ptr<ForgetPWViewController> gone = screen;
    // The test's own strong reference is dropped before the back tap, so the weak pointers expire
    // only if nothing else, such as the running countdown, keeps the screen or its label alive.
    screen.reset();
    app.advance(1);
    app.ui.tapBack();
    app.advance(1);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(label.expired());
    // 200 seconds outlasts the 120-second countdown, so any timer left behind would fire here.
    app.advance(200);  // nothing left to fire
}
