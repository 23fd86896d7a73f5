/*
 * Tests the teacher login form, reached by tapping "登录" on the start screen; typeAndLogin fills
 * the account and password fields and taps the form's button. Blank or blanks-only inputs, no
 * network, a refusal and an HTTP failure all send nothing or store nothing, keeping what an
 * earlier sign-in left. Success stores the token and sign-in flag, makes MainTabBarController the
 * root, stores no password and then reports the push device. Further cases cover an already-set
 * sign-in flag and a second login call while the first is in flight.
 */
#include <gtest/gtest.h>

#include "Classes/Account/LoginMainViewController.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Account/AccountTestSupport.h"

using accounttest::toast;

namespace {

class Login : public ::testing::Test {
protected:
    // The start screen's "登录" presents the login form.
    void SetUp() override {
        // The app starts signed out on the start screen, whose first button titled "登录" opens the
        // form.
        ASSERT_EQ(app.rootClassName(), "LogAndRegViewController");
        ui::Renderer::saveScreenshot("start-screen");
        ASSERT_TRUE(app.ui.tap(app.ui.find([](const ui::View& v) {
            auto b = dynamic_cast<const ui::Button*>(&v);
            return b && b->currentTitle() == "登录";
        })));
        app.runUntilIdle();
        ASSERT_EQ(app.ui.visibleViewController()->className(), "LoginMainViewController");
        ui::Renderer::saveScreenshot("login-form");
    }

    // Empty strings are skipped rather than typed; clearing a field is the caller's job.
    void typeAndLogin(const std::string& account, const std::string& password) {
        if (!account.empty()) app.ui.type("账号/手机号", account);
        if (!password.empty()) app.ui.type("密码", password);
        ASSERT_TRUE(app.ui.tap(loginButton()));
        app.runUntilIdle();
    }

    // The form's own button (not its title, not the start screen's button below it).
    std::shared_ptr<ui::View> loginButton() {
        return app.ui.find([](const ui::View& v) {
            auto b = dynamic_cast<const ui::Button*>(&v);
            return b && b->currentTitle() == "登录";
        });
    }

    // What an earlier sign-in left on the device.
    void leaveOldSignIn() {
        app.defaults().setString("old-token", "aToken");
        app.defaults().setString("zb-old", "aUsername");
        // A password under this key is what the success cases require to be removed.
        app.defaults().setString("typed-long-ago", "isLogin_passWord");
    }

    AppHarness app;
};

struct RefusedInput {
    const char* account;
    const char* password;
    const char* toast;
};

TEST_F(Login, InputChecksStopBeforeSending) {
    // The account is checked before the password, and a text of only blanks counts as empty for
    // either.
    const RefusedInput cases[] = {
        {"", "secret", "账号不能为空"},
        {"   ", "secret", "账号不能为空"},
        {"t100", "", "密码不能为空"},
        {"t100", "  ", "密码不能为空"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("account '") + c.account + "' password '" + c.password + "'");
        // Both fields are cleared each case because typeAndLogin types only non-empty text, and
        // earlier text would otherwise stay.
        app.ui.clearText(app.ui.find([](const ui::View& v) {
            auto f = dynamic_cast<const ui::TextField*>(&v);
            return f && f->placeholder() == "账号/手机号";
        }));
        app.ui.clearText(app.ui.find([](const ui::View& v) {
            auto f = dynamic_cast<const ui::TextField*>(&v);
            return f && f->placeholder() == "密码";
        }));
        typeAndLogin(c.account, c.password);
        EXPECT_EQ(toast(app), c.toast);
        // Letting the toast go keeps each case's toast check from reading the previous one.
        app.advance(2);
    }
    EXPECT_EQ(app.server.count("teacherLogin"), 0);
}

TEST_F(Login, NoNetworkSendsNothing) {
    net::NetworkMonitor::shared().setType(net::NetworkType::None);
    typeAndLogin("t100", "secret");
    EXPECT_EQ(toast(app), "无网络连接");
    EXPECT_EQ(app.server.count("teacherLogin"), 0);
}

TEST_F(Login, RefusalShowsMsgAndLeavesTheOldSignIn) {
    leaveOldSignIn();
    app.server.reply("teacherLogin", {{"result", 0}, {"msg", "账号或密码错误"}});
    typeAndLogin("t100", "wrong1");
    EXPECT_EQ(toast(app), "账号或密码错误");
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "old-token");
    EXPECT_EQ(app.defaults().stringForKey("aUsername"), "zb-old");
    EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
    EXPECT_EQ(app.ui.visibleViewController()->className(), "LoginMainViewController");
    EXPECT_TRUE(app.ui.shows("t100"));  // typed text kept
}

TEST_F(Login, FailedRequestShowsTheScreensText) {
    leaveOldSignIn();
    app.server.reply("teacherLogin", support::ScriptedReply::status(500));
    typeAndLogin("t100", "secret");
    EXPECT_EQ(toast(app), "登录失败，请检查网络");
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "old-token");
    EXPECT_EQ(app.ui.visibleViewController()->className(), "LoginMainViewController");
}

TEST_F(Login, SuccessStoresTheSignInOpensTheTabBarAndReportsTheDevice) {
    leaveOldSignIn();
    app.server.reply("teacherLogin", app.loginReply(Role::Teacher));
    app.server.reply("updatePushDeviceId", {{"result", 1}});
    typeAndLogin(" t100", "secret1");

    const auto login = app.server.last("teacherLogin");
    // Unlike the forgot-password phone, the account is not trimmed: " t100" goes out and is
    // remembered with its blank.
    EXPECT_EQ(login.form.at("username"), " t100");  // sent as typed
    EXPECT_EQ(login.form.at("password"), "secret1");

    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-100");
    EXPECT_EQ(app.defaults().stringForKey("aUsername"), "zb100");
    EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
    EXPECT_EQ(app.defaults().stringForKey("isLogin_userName"), " t100");
    // The password is stored nowhere, and what an older version left is gone.
    EXPECT_FALSE(app.defaults().hasKey("isLogin_passWord"));
    // Checking every stored value, not just known keys, proves the password was written under no
    // key at all.
    for (const auto& key : app.defaults().keys())
        EXPECT_NE(app.defaults().stringForKey(key), "secret1") << key;
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);

    // The device report goes out after the login, so the test runs until it arrives instead of
    // checking at once.
    ASSERT_TRUE(app.runUntil([&] { return app.server.count("updatePushDeviceId") == 1; }));
    const auto report = app.server.last("updatePushDeviceId");
    EXPECT_EQ(report.form.at("accountId"), "100");
    EXPECT_EQ(report.form.at("accountToken"), "token-100");
    EXPECT_EQ(report.form.at("appType"), "2");
    EXPECT_EQ(report.form.at("deviceType"), "2");
    // An empty push client id leaves deviceId out of the form entirely.
    EXPECT_FALSE(report.form.contains("deviceId"));  // the push client id is empty
}

// With is_Login already true, the remembered account "zb-earlier" is not overwritten by the new
// account, while the token still becomes the new sign-in's.
TEST_F(Login, SuccessWhileStillFlaggedKeepsTheRememberedAccount) {
    app.defaults().setBool(true, "is_Login");
    app.defaults().setString("zb-earlier", "isLogin_userName");
    app.server.reply("teacherLogin", app.loginReply(Role::Employee));
    typeAndLogin("t200", "secret2");
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-200");
    EXPECT_EQ(app.defaults().stringForKey("isLogin_userName"), "zb-earlier");
    EXPECT_FALSE(app.defaults().hasKey("isLogin_passWord"));
}

TEST_F(Login, SecondTapWhileInFlightSendsOnce) {
    // The 0.3-second delay keeps the first login in flight while loginAction is called again
    // directly, since the busy overlay keeps a tap from reaching the button.
    app.server.reply("teacherLogin", support::ScriptedReply::json({{"result", 0}, {"msg", "稍后再试"}}).delayed(0.3));
    app.ui.type("账号/手机号", "t100");
    app.ui.type("密码", "secret1");
    app.ui.tap(loginButton());
    auto login = std::dynamic_pointer_cast<LoginMainViewController>(app.ui.visibleViewController());
    ASSERT_TRUE(login);
    login->loginAction();  // the busy overlay covers the button; a second call must not send again
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("teacherLogin"), 1);
}

}  // namespace
