/*
 * Drives the registration screens through a test harness that types into fields by placeholder,
 * taps controls by title, scripts server replies and moves a virtual clock so toasts and
 * countdowns run out. The Registration fixture presents a RegisterViewController before each test.
 * reachPasswordStep requests a code, types it and moves on, so later tests start on
 * SetSecretViewController. The tests check the order of the client-side checks, the forms sent to
 * the server and what is stored in the defaults after registering. A last test drives
 * PhoneCodeView on its own.
 */
#include <gtest/gtest.h>

#include "Classes/Account/PhoneCodeView.h"
#include "Classes/Account/RegisterViewController.h"
#include "Classes/Account/SetSecretViewController.h"
#include "Classes/AppShell/WebViewController.h"
#include "Classes/AppShell/DataManager.h"
#include "Platform/UI/CountdownLabel.h"
#include "Tests/Account/AccountScreens.h"

namespace {

class Registration : public ::testing::Test {
protected:
    // The presented screen is kept so tests can compare the visible controller against it and read
    // the code it stored.
    void SetUp() override { screen = account_test::present(app, RegisterViewController::create()); }

    // Phone and code typed, a code requested: the password step is showing.
    void reachPasswordStep() {
        // The code arrives as an integer; the code typed below must equal it, or "next" leaves the
        // screen where it is.
        app.server.reply("MobileCode/getMobileCheckCode", {{"result", 1}, {"returnResult", 482913}});
        account_test::type(app, "手机号", "13800138000");
        app.ui.tap("获取验证码");
        app.runUntilIdle();
        app.advance(1);
        account_test::type(app, "验证码", "482913");
        app.ui.tap("下一步");
        app.runUntilIdle();
        // A fatal assertion in a helper returns only from the helper, so a calling test goes on
        // running after this fails.
        ASSERT_EQ(app.ui.visibleViewController()->className(), "SetSecretViewController");
    }

    AppHarness app;
    std::shared_ptr<RegisterViewController> screen;
};

}  // namespace

// An empty phone gives a toast and sends nothing. A phone typed with a leading space is sent
// trimmed with type "1", and the returned code is kept as text. A 120-second wait follows, and its
// label is gone once the clock has moved 120 seconds.
TEST_F(Registration, CodeRequestStoresTheSentCodeAndStartsTheWait) {
    account_test::screenshot(app, "register");
    app.ui.tap("获取验证码");
    EXPECT_EQ(app.ui.toastText(), "手机号不能为空");
    app.advance(1);

    app.server.reply("MobileCode/getMobileCheckCode", {{"result", 1}, {"returnResult", 482913}});
    // The leading space is typed on purpose; the form check below expects it to be trimmed.
    account_test::type(app, "手机号", " 13800138000");
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    const auto form = app.server.last("MobileCode/getMobileCheckCode").form;
    EXPECT_EQ(form.at("mobile"), "13800138000");
    EXPECT_EQ(form.at("type"), "1");
    // The server sent the integer 482913, and the screen keeps it as the string "482913".
    EXPECT_EQ(screen->codeString(), "482913");
    EXPECT_EQ(app.ui.toastText(), "发送成功");
    // 120 seconds shown as minutes and seconds: 02 and 00.
    EXPECT_TRUE(app.ui.shows("02分00秒后进行下次请求"));
    app.advance(120);
    EXPECT_EQ(app.ui.find<ui::CountdownLabel>(), nullptr);
}

// Checks come in order: phone first, then code, then the code must equal the one the server last
// sent.
TEST_F(Registration, NextNeedsPhoneCodeAndTheCodeTheServerSent) {
    app.ui.tap("下一步");
    EXPECT_EQ(app.ui.toastText(), "请输入手机号");
    app.advance(1);
    account_test::type(app, "手机号", "13800138000");
    app.ui.tap("下一步");
    EXPECT_EQ(app.ui.toastText(), "请输入验证码");
    app.advance(1);

    // Before any code request nothing happens.
    account_test::type(app, "验证码", "482913");
    app.ui.tap("下一步");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.visibleViewController(), screen);

    // The first request gets a refusal whose msg becomes the toast and stores no code. The second
    // gets the code as a string this time.
    app.server.enqueue("MobileCode/getMobileCheckCode", {{"result", 0}, {"msg", "该手机号已注册"}});
    app.server.enqueue("MobileCode/getMobileCheckCode", {{"result", 1}, {"returnResult", "482913"}});
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "该手机号已注册");
    EXPECT_EQ(screen->codeString(), "");
    app.advance(1);
    app.ui.tap("获取验证码");
    app.runUntilIdle();
    app.advance(1);

    // The code field is found by the text it holds and cleared, so the next typing replaces that
    // text and does not append to it.
    app.ui.clearText(app.ui.find("482913"));
    account_test::type(app, "验证码", "111111");
    app.ui.tap("下一步");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.visibleViewController(), screen);

    app.ui.clearText(app.ui.find("111111"));
    // Spaces around the code are trimmed before it is compared, and the trimmed value is what gets
    // passed on.
    account_test::type(app, "验证码", " 482913 ");
    app.ui.tap("下一步");
    app.runUntilIdle();
    auto next = std::dynamic_pointer_cast<SetSecretViewController>(app.ui.visibleViewController());
    ASSERT_NE(next, nullptr);
    // parmDic carries the phone and code from the first step into the password step.
    EXPECT_EQ(next->parmDic.at("phone"), "13800138000");
    EXPECT_EQ(next->parmDic.at("code"), "482913");
    account_test::screenshot(app, "set-password");
}

// The cases follow the order of the checks. The fourth case shows that the length rule is applied
// to the repeated password before the two are compared.
TEST_F(Registration, PasswordChecksComeInOrder) {
    reachPasswordStep();
    const struct {
        const char* first;
        const char* second;
        const char* toast;
    } cases[] = {
        {"", "abcdef", "请输入密码"},
        {"abcdef", "", "请重复密码"},
        {"abcde", "abcde", "密码长度不能小于6位"},
        {"abcdef", "abcde", "密码长度不能小于6位"},
        {"abcdef", "abcdeg", "两次密码输入不一致"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toast);
        // Both fields are cleared and retyped on each case so no text is left over from the case
        // before.
        for (const char* placeholder : {"设置密码", "重复密码"}) {
            auto field = account_test::field(app, placeholder);
            ASSERT_NE(field, nullptr);
            app.ui.clearText(field);
            // Comparing with a std::string compares the text, not the pointer.
            app.ui.type(field, placeholder == std::string("设置密码") ? c.first : c.second);
        }
        app.ui.tap("完成");
        EXPECT_EQ(app.ui.toastText(), c.toast);
        app.advance(1);
    }
    // No failing case reaches the server.
    EXPECT_EQ(app.server.count("Member/addMember"), 0);
}

// Three queued replies: a refusal whose msg is shown, an HTTP 500 that gives a generic failure
// toast, and a sign-in reply. Only the last signs in. The stored state keeps the phone as the user
// name and no password key.
TEST_F(Registration, RegisteringSignsInWithoutKeepingThePassword) {
    reachPasswordStep();
    app.server.enqueue("Member/addMember", {{"result", 0}, {"msg", "验证码已过期"}});
    app.server.enqueue("Member/addMember", support::ScriptedReply::status(500));
    auto signIn = app.loginReply(Role::Teacher);
    app.server.enqueue("Member/addMember", signIn);
    account_test::type(app, "设置密码", "secret1");
    account_test::type(app, "重复密码", "secret1");

    app.ui.tap("完成");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "验证码已过期");
    app.advance(1);
    app.ui.tap("完成");
    app.runUntilIdle();
    EXPECT_EQ(app.ui.toastText(), "注册失败");
    app.advance(1);
    EXPECT_FALSE(app.defaults().boolForKey("is_Login"));

    app.ui.tap("完成");
    app.runUntilIdle();
    const auto form = app.server.last("Member/addMember").form;
    EXPECT_EQ(form.at("mobile"), "13800138000");
    EXPECT_EQ(form.at("code"), "482913");
    // clientType is sent as "2" with both passwords and the code from the first step.
    EXPECT_EQ(form.at("clientType"), "2");
    EXPECT_EQ(form.at("password"), "secret1");
    EXPECT_EQ(form.at("passwordCheck"), "secret1");
    EXPECT_EQ(app.ui.toastText(), "注册成功");
    EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
    EXPECT_EQ(app.defaults().stringForKey("isLogin_userName"), "13800138000");
    EXPECT_FALSE(app.defaults().hasKey("isLogin_passWord"));
    // The stored token must equal the one in the sign-in reply; value() yields "" if the reply
    // lacks it.
    EXPECT_EQ(app.defaults().stringForKey("aToken"), signIn["returnResult"].value("aToken", ""));
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
}

// The agreement page is loaded from imgURL plus a fixed path, and the title is read from the
// served HTML.
TEST_F(Registration, TheAgreementOpensInTheWebPage) {
    app.server.reply("/upload/license/reg_license.html",
                     support::ScriptedReply::text("<html><title>注册协议</title></html>", "text/html"));
    screen->agreeWebAction();
    app.runUntilIdle();
    auto page = std::dynamic_pointer_cast<WebViewController>(app.ui.visibleViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->urlString, DataManager::sharedManager().imgURL + "/upload/license/reg_license.html");
    EXPECT_EQ(page->webView->title(), "注册协议");
}

// The first back leaves the password step and the second leaves the register screen, after which
// the root presents nothing.
TEST_F(Registration, BackDismissesTheWholeStack) {
    reachPasswordStep();
    app.ui.tapBack();
    app.runUntilIdle();
    app.ui.tapBack();
    app.advance(1);
    EXPECT_EQ(app.window()->rootViewController()->presentedViewController(), nullptr);
}

// Tapping release with an empty code gives a toast whether or not blocks are set. Tapping the code
// button before a block is set counts nothing. Release calls its block only once a code is typed.
TEST(PhoneCodeView, ReleaseNeedsACodeAndRunsOnlyTheBlocksThatAreSet) {
    AppHarness app;
    auto panel = PhoneCodeView::create({{10, 200}, {300, 120}});
    app.window()->addSubview(panel);
    app.ui.tap("获取验证码");
    app.ui.tap("解除绑定");
    EXPECT_EQ(app.ui.toastText(), "验证码不能为空");
    app.advance(1);

    int codes = 0, releases = 0;
    panel->phoneCodeBlock = [&] { ++codes; };
    panel->unBundPhoneBlock = [&] { ++releases; };
    app.ui.tap("获取验证码");
    app.ui.tap("解除绑定");
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(app.ui.toastText(), "验证码不能为空");
    app.advance(1);
    account_test::type(app, "验证码", "2468");
    app.ui.tap("解除绑定");
    // Only the code tap made after the blocks were set is counted.
    EXPECT_EQ(codes, 1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(panel->phoneCodeTextField->text(), "2468");
    // The text rect is inset by 10 on each side: a width of 150 gives x 10 and width 130.
    EXPECT_EQ(panel->phoneCodeTextField->textRectForBounds({0, 0, 150, 35}), gfx::Rect(10, 0, 130, 35));
}
