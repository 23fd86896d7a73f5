#include <gtest/gtest.h>

#include "Classes/Account/NickNameViewController.h"
#include "Classes/Account/PasswordChangeViewController.h"
#include "Tests/Account/AccountTestSupport.h"

using accounttest::toast;

namespace {

class PasswordChange : public ::testing::Test {
protected:
    void SetUp() override { app.signInAs(Role::Teacher); }

    void open(bool hasPassword) {
        auto screen = PasswordChangeViewController::create();
        screen->setIsPassWord(hasPassword);
        accounttest::push(app, screen);
    }
    void fill(const std::string& old, const std::string& password, const std::string& again) {
        if (auto field = app.ui.find("原密码"); field && !old.empty()) {
            auto entries = app.ui.findAll("原密码");  // the label and the field's placeholder
            app.ui.type(entries.back(), old);
        }
        if (!password.empty()) app.ui.type("请输入新密码", password);
        if (!again.empty()) app.ui.type("请再次输入密码", again);
        ASSERT_TRUE(app.ui.tap("完成"));
        app.runUntilIdle();
    }

    AppHarness app;
};

struct Refused {
    bool hasPassword;
    const char* old;
    const char* password;
    const char* again;
    const char* toast;
};

TEST_F(PasswordChange, ChecksRunInOrderBeforeSending) {
    const Refused cases[] = {
        {true, "", "abcdef", "abcdef", "请输入原密码"},
        {true, "   ", "abcdef", "abcdef", "请输入原密码"},
        {true, "old123", "", "abcdef", "请输入新密码"},
        {true, "old123", "abcde", "abcdefgh", "密码长度不能小于6位"},
        {true, "old123", "abcdefgh", "", "密码长度不能小于6位"},
        {false, "", " abcde ", "abcdef", "密码长度不能小于6位"},  // blanks do not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.old) + "|" + c.password + "|" + c.again);
        open(c.hasPassword);
        fill(c.old, c.password, c.again);
        EXPECT_EQ(toast(app), c.toast);
        app.ui.tapBack();
        app.advance(2);
    }
    EXPECT_EQ(app.server.count("modifyPassword"), 0);
}

TEST_F(PasswordChange, SuccessStoresTheNewTokenThatSignsTheNextRequest) {
    open(true);
    app.server.reply("modifyPassword",
                     {{"result", 1}, {"returnResult", {{"aToken", "token-new"}, {"noPassword", 0}}}});
    fill(" old123 ", "newpass", "newpass2");  // the server reports any mismatch itself

    const auto sent = app.server.last("modifyPassword");
    EXPECT_EQ(sent.form.at("accountToken"), "token-100");
    EXPECT_EQ(sent.form.at("oldPassword"), "old123");
    EXPECT_EQ(sent.form.at("password"), "newpass");
    EXPECT_EQ(sent.form.at("passwordCheck"), "newpass2");
    EXPECT_EQ(sent.form.at("clientType"), "2");
    EXPECT_EQ(toast(app), "修改成功");
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-new");
    for (const auto& key : app.defaults().keys()) EXPECT_NE(app.defaults().stringForKey(key), "newpass") << key;

    app.advance(2);
    app.server.reply("updateAccount", {{"result", 1}});
    accounttest::push(app, NickNameViewController::create());
    ASSERT_TRUE(app.ui.tap("保存"));
    app.runUntilIdle();
    EXPECT_EQ(app.server.last("updateAccount").form.at("accountToken"), "token-new");
}

TEST_F(PasswordChange, WithoutAPasswordThereIsNoOldPasswordRow) {
    app.defaults().setBool(true, "noPassword");
    open(false);
    EXPECT_FALSE(app.ui.shows("原密码"));
    app.server.reply("modifyPassword",
                     {{"result", 1}, {"returnResult", {{"aToken", "token-set"}, {"noPassword", 0}}}});
    fill("", "abcdef", "abcdef");
    const auto sent = app.server.last("modifyPassword");
    EXPECT_FALSE(sent.form.contains("oldPassword"));
    EXPECT_FALSE(app.defaults().boolForKey("noPassword"));
}

TEST_F(PasswordChange, RefusalAndFailureKeepTheStoredToken) {
    open(true);
    app.server.enqueue("modifyPassword", {{"result", 0}, {"msg", "原密码错误"}});
    fill("old123", "abcdef", "abcdef");
    EXPECT_EQ(toast(app), "原密码错误");
    EXPECT_TRUE(app.ui.shows("完成"));  // the screen stays
    app.advance(2);
    app.server.enqueue("modifyPassword", support::ScriptedReply::status(500));
    ASSERT_TRUE(app.ui.tap("完成"));
    app.runUntilIdle();
    EXPECT_EQ(toast(app), "修改失败");
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-100");
}

}  // namespace
