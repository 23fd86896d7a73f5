/*
 * Tests the two mobile-number screens of a signed-in teacher. The one opened by openBinding takes
 * a typed number and a code and binds them. The one opened by openUnbinding shows the stored
 * number and unbinds it. SetUp removes apMobile so each test starts with no stored number, and
 * replies queued with enqueue are used in order. The checks cover the outgoing form, the toast,
 * the code button's colour, stored defaults, the DataManager reload flag and which screen is
 * visible.
 */
#include <gtest/gtest.h>

#include "Classes/Account/BindPhoneViewController.h"
#include "Classes/Account/CodeButton.h"
#include "Classes/Account/UnBindPhoneViewController.h"
#include "Classes/AppShell/DataManager.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Tests/Account/AccountScreens.h"

using account_test::push;

namespace {

nlohmann::json ok() { return {{"result", 1}, {"returnResult", ""}}; }
nlohmann::json refused(const std::string& msg) { return {{"result", 0}, {"msg", msg}}; }

class PhoneBinding : public ::testing::Test {
protected:
    void SetUp() override {
        app.signInAs(Role::Teacher);
        app.defaults().removeObjectForKey("apMobile");
    }
    std::shared_ptr<UnBindPhoneViewController> openBinding() { return push(app, UnBindPhoneViewController::create()); }
    std::shared_ptr<BindPhoneViewController> openUnbinding(const std::string& mobile) {
        // The number is stored before the push so the screen can show it when it first appears.
        app.defaults().setString(mobile, "apMobile");
        return push(app, BindPhoneViewController::create());
    }
    AppHarness app;
};

}  // namespace

TEST_F(PhoneBinding, CodeRequestSendsTheTypedNumberAndKeepsTheButtonGreyUntilRefused) {
    auto screen = openBinding();
    account_test::screenshot(app, "bind-phone");
    // The code button starts green.
    EXPECT_EQ(screen->codeBtn->backgroundColor(), CodeButton::kGreen);

    // With an empty number, the tap shows a toast and sends nothing.
    app.ui.tap("获取验证码");
    EXPECT_EQ(app.ui.toastText(), "手机号不能为空");
    app.advance(1);
    EXPECT_EQ(app.server.count("getMobileCheckCode"), 0);

    app.server.enqueue("getMobileCheckCode", ok());
    app.server.enqueue("getMobileCheckCode", refused("发送太频繁"));
    // The trailing blank is kept: the form below expects the number exactly as typed.
    account_test::type(app, "手机号", "13800138000 ");
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("getMobileCheckCode").form.at("mobile"), "13800138000 ");
    EXPECT_EQ(app.ui.toastText(), "发送成功");
    // After a successful send the button turns grey.
    EXPECT_EQ(screen->codeBtn->backgroundColor(), CodeButton::kGrey);

    // No countdown here: the button can be tapped again at once.
    app.advance(1);
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    // The second tap is sent at once, and the refusal's msg is shown as the toast.
    EXPECT_EQ(app.server.count("getMobileCheckCode"), 2);
    EXPECT_EQ(app.ui.toastText(), "发送太频繁");
    // A refusal turns the button back to green.
    EXPECT_EQ(screen->codeBtn->backgroundColor(), CodeButton::kGreen);
}

TEST_F(PhoneBinding, BindStoresTheTypedNumberSetsTheReloadFlagAndGoesBack) {
    openBinding();
    account_test::type(app, "手机号", "13800138000 ");
    // A missing code stops the bind before any request is made.
    app.ui.tap("完成");
    EXPECT_EQ(app.ui.toastText(), "验证码不能为空");
    EXPECT_EQ(app.server.count("mobileBind"), 0);
    app.advance(1);

    app.server.reply("mobileBind", ok());
    account_test::type(app, "验证码", "4321");
    app.ui.tap("完成");
    app.runUntilIdle();
    const auto form = app.server.last("mobileBind").form;
    EXPECT_EQ(form.at("mobile"), "13800138000 ");
    EXPECT_EQ(form.at("code"), "4321");
    EXPECT_EQ(form.at("clientType"), "2");
    // The account id and token come from the defaults stored at sign-in.
    EXPECT_EQ(form.at("accountId"), app.defaults().stringForKey("aId"));
    EXPECT_EQ(form.at("accountToken"), app.defaults().stringForKey("aToken"));
    EXPECT_EQ(app.ui.toastText(), "绑定成功");
    // The number is stored as typed, trailing blank included.
    EXPECT_EQ(app.defaults().stringForKey("apMobile"), "13800138000 ");
    EXPECT_TRUE(DataManager::sharedManager().userChangeReload);
    // On success the screen leaves: it is no longer the visible screen.
    EXPECT_NE(app.ui.visibleViewController()->className(), "UnBindPhoneViewController");
}

TEST_F(PhoneBinding, RefusedOrFailedBindStoresNothingAndKeepsTheTexts) {
    auto screen = openBinding();
    app.server.enqueue("mobileBind", refused("验证码错误"));
    app.server.enqueue("mobileBind", support::ScriptedReply::status(500));
    account_test::type(app, "手机号", "13800138000");
    account_test::type(app, "验证码", "0000");

    app.ui.tap("完成");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "验证码错误");
    app.advance(1);
    app.ui.tap("完成");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "绑定失败");

    EXPECT_EQ(app.server.count("mobileBind"), 2);
    // After both the refusal and the failure, nothing is stored, the reload flag stays clear, and
    // the screen and its typed texts remain.
    EXPECT_FALSE(app.defaults().hasKey("apMobile"));
    EXPECT_FALSE(DataManager::sharedManager().userChangeReload);
    EXPECT_EQ(app.ui.visibleViewController(), screen);
    EXPECT_TRUE(app.ui.shows("13800138000"));
    EXPECT_TRUE(app.ui.shows("0000"));
}

TEST_F(PhoneBinding, ASecondTapWhileTheBindIsInFlightSendsNothing) {
    openBinding();
    // The reply is delayed by 0.3 s so that the second tap lands while the first request is still
    // waiting.
    app.server.reply("mobileBind", support::ScriptedReply::json(refused("验证码错误")).delayed(0.3));
    account_test::type(app, "手机号", "13800138000");
    account_test::type(app, "验证码", "0000");
    app.ui.tap("完成");
    app.ui.tap("完成");
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("mobileBind"), 1);
}

TEST_F(PhoneBinding, OfflineTheGateStopsTheRequests) {
    auto screen = openBinding();
    // With no network, neither request is sent, and the code button is left grey.
    net::NetworkMonitor::shared().setType(net::NetworkType::None);
    account_test::type(app, "手机号", "13800138000");
    account_test::type(app, "验证码", "0000");
    app.ui.tap("获取验证码");
    EXPECT_EQ(app.ui.toastText(), "无网络连接");
    EXPECT_EQ(screen->codeBtn->backgroundColor(), CodeButton::kGrey);
    app.advance(1);
    app.ui.tap("完成");
    app.runUntilIdle();
    // The server must have received no requests of any kind.
    EXPECT_EQ(app.server.requests().size(), 0u);
}

TEST_F(PhoneBinding, UnbindingShowsTheBoundNumberAndAsksCodesForIt) {
    auto screen = openUnbinding("13900001111");
    account_test::screenshot(app, "unbind-phone");
    EXPECT_TRUE(app.ui.shows("您已绑定的手机"));
    EXPECT_TRUE(app.ui.shows("13900001111"));

    app.server.enqueue("getMobileCheckCode", ok());
    app.server.enqueue("getMobileCheckCode", support::ScriptedReply::status(500));
    app.ui.tap("获取验证码");
    // A busy toast shows until the reply arrives.
    EXPECT_EQ(app.ui.toastText(), "加载中...");
    app.runUntilIdle();
    // The code request uses the stored number, not any typed text.
    EXPECT_EQ(app.server.last("getMobileCheckCode").form.at("mobile"), "13900001111");
    EXPECT_EQ(app.ui.toastText(), "发送成功");
    EXPECT_EQ(screen->codeBtn->backgroundColor(), CodeButton::kGrey);

    // A failed request says nothing, ends the busy message and turns the button green.
    app.advance(1);
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    // The extra second passes so that the busy message can end before the toast is read.
    app.advance(1);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
    EXPECT_EQ(screen->codeBtn->backgroundColor(), CodeButton::kGreen);
}

TEST_F(PhoneBinding, UnbindSendsTheCodeAsTypedAndRemovesTheNumberOnlyOnSuccess) {
    auto screen = openUnbinding("13900001111");
    // Three replies are queued and used in order: a refusal, a 500, then success.
    app.server.enqueue("mobileUnbind", refused("验证码不能为空"));
    app.server.enqueue("mobileUnbind", support::ScriptedReply::status(500));
    app.server.enqueue("mobileUnbind", ok());

    app.ui.tap("解绑手机");
    app.runUntilIdle();
    // With no code typed, the request is still sent with an empty code, and the server's msg
    // becomes the toast.
    EXPECT_EQ(app.server.last("mobileUnbind").form.at("code"), "");
    EXPECT_EQ(app.ui.toastText(), "验证码不能为空");

    app.advance(1);
    account_test::type(app, "请输入短信收到的验证码", "5678");
    app.ui.tap("解绑手机");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "解绑失败");
    // The failure leaves the stored number and the screen in place.
    EXPECT_EQ(app.defaults().stringForKey("apMobile"), "13900001111");
    EXPECT_EQ(app.ui.visibleViewController(), screen);

    app.advance(1);
    // The third tap reuses the code typed before the second tap.
    app.ui.tap("解绑手机");
    app.runUntilIdle();
    const auto form = app.server.last("mobileUnbind").form;
    EXPECT_EQ(form.at("code"), "5678");
    EXPECT_EQ(form.at("clientType"), "2");
    EXPECT_EQ(form.at("accountToken"), app.defaults().stringForKey("aToken"));
    EXPECT_EQ(app.ui.toastText(), "解绑成功");
    EXPECT_FALSE(app.defaults().hasKey("apMobile"));
    EXPECT_TRUE(DataManager::sharedManager().userChangeReload);
    // Only this success removes apMobile, sets the reload flag and leaves the screen.
    EXPECT_NE(app.ui.visibleViewController(), screen);
}
