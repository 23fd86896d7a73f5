/*
 * Tests the password-change screen for a signed-in teacher, opened with or without an existing
 * password. The tests fill the rows by their placeholder text, tap the done button and then check
 * the toast, the outgoing form and the stored defaults. open must come before fill, and fill runs
 * the harness until it is idle, so server replies have arrived before any check runs. One test
 * renders the window and scans pixels to find the column where each row label's ink begins.
 */
#include <gtest/gtest.h>

#include "Classes/Account/NickNameViewController.h"
#include "Classes/Account/PasswordChangeViewController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Renderer.h"
#include "Tests/Account/AccountTestSupport.h"

using accounttest::toast;

namespace {

class PasswordChange : public ::testing::Test {
protected:
    void SetUp() override { app.signInAs(Role::Teacher); }

    // The flag is set before the push; the no-password test relies on this to find no old-password
    // row once the screen shows.
    void open(bool hasPassword) {
        auto screen = PasswordChangeViewController::create();
        screen->setIsPassWord(hasPassword);
        accounttest::push(app, screen);
    }
    void fill(const std::string& old, const std::string& password, const std::string& again) {
        // An empty old value leaves the field untouched, so the validation cases see a truly blank
        // field.
        if (auto field = app.ui.find("原密码"); field && !old.empty()) {
            auto entries = app.ui.findAll("原密码");  // the label and the field's placeholder
            // Of the matches, the last one is taken as the editable field.
            app.ui.type(entries.back(), old);
        }
        if (!password.empty()) app.ui.type("请输入新密码", password);
        if (!again.empty()) app.ui.type("请再次输入密码", again);
        // Because of this ASSERT, fill returns early, with no run until idle, if the done button
        // cannot be tapped.
        ASSERT_TRUE(app.ui.tap("完成"));
        app.runUntilIdle();
    }

    AppHarness app;
};

// Each case is one input set that the screen must refuse locally, with the toast it should show.
struct Refused {
    bool hasPassword;
    const char* old;
    const char* password;
    const char* again;
    const char* toast;
};

TEST_F(PasswordChange, ChecksRunInOrderBeforeSending) {
    // The order shows precedence. Blank-only old passwords count as empty. A 5-character new
    // password with a mismatched check gets the length message. An empty check field also gets the
    // length message. " abcde " has 7 characters but only 5 without blanks, so it is too short.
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
        // Each case goes back and lets two seconds pass before the next case pushes a fresh
        // screen.
        app.ui.tapBack();
        app.advance(2);
    }
    // No case may reach the server: every refusal is decided on the device.
    EXPECT_EQ(app.server.count("modifyPassword"), 0);
}

// All three passwords are drawn masked, and the three labels start at one column: some 23
// points in, where the three-character labels began when they were right-aligned.
TEST_F(PasswordChange, EveryPasswordIsMaskedAndTheLabelsLineUp) {
    open(true);
    const std::pair<const char*, const char*> rows[] = {
        {"原密码", "old123"}, {"新密码", "newpass"}, {"密码验证", "newpass"}};
    auto labelOf = [&](const std::string& text) {
        return app.ui.find([&](const ui::View& v) {
            auto label = dynamic_cast<const ui::Label*>(&v);
            return label && label->text() == text;
        });
    };
    // Takes the first TextField among the label's siblings, so each label and its field must share
    // a superview.
    auto fieldBeside = [&](const std::shared_ptr<ui::View>& label) -> std::shared_ptr<ui::TextField> {
        if (!label) return nullptr;
        for (const auto& sibling : label->superview()->subviews())
            if (auto field = std::dynamic_pointer_cast<ui::TextField>(sibling)) return field;
        return nullptr;
    };
    // A missing label or field gives a null field, and the ASSERT stops the test at that row.
    for (const auto& [name, typed] : rows) ASSERT_TRUE(app.ui.type(fieldBeside(labelOf(name)), typed)) << name;
    app.ui.layout();
    // The window is rendered at scale 1, so pixel coordinates equal the points of the label
    // frames.
    const gfx::Image shot = ui::Renderer::render(app.window(), 1.0);
    std::vector<int> firstInk;
    for (const auto& [name, typed] : rows) {
        SCOPED_TRACE(name);
        auto label = labelOf(name);
        ASSERT_TRUE(label);
        auto field = fieldBeside(label);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), typed);
        // The displayed text must not contain what was typed, which shows that the field is
        // masked.
        EXPECT_EQ(field->displayedText().find(typed), std::string::npos);
        const gfx::Rect frame = label->convertRectTo(label->bounds(), app.window().get());
        int column = -1;
        // The scan moves left to right over the label's frame. The first pixel whose r+g+b is
        // below 1.5 (dark) marks the ink column, and column stays -1 if none is found.
        for (int x = int(frame.minX()); x < int(frame.maxX()) && column < 0; ++x)
            for (int y = int(frame.minY()); y < int(frame.maxY()); ++y)
                if (const gfx::Color c = shot.pixel(x, y); c.r + c.g + c.b < 1.5) {
                    column = x;
                    // The break leaves only the y loop; the column < 0 condition then stops the x
                    // loop.
                    break;
                }
        firstInk.push_back(column);
    }
    ASSERT_EQ(firstInk.size(), 3u);
    EXPECT_NEAR(firstInk[0], 23, 2);
    EXPECT_NEAR(firstInk[2], firstInk[0], 2);
    EXPECT_NEAR(firstInk[1], firstInk[0], 2);
}

TEST_F(PasswordChange, SuccessStoresTheNewTokenThatSignsTheNextRequest) {
    open(true);
    app.server.reply("modifyPassword",
                     {{"result", 1}, {"returnResult", {{"aToken", "token-new"}, {"noPassword", 0}}}});
    // The blanks around the old password are trimmed (see the oldPassword check), while the
    // mismatched check value is sent unchanged.
    fill(" old123 ", "newpass", "newpass2");  // the server reports any mismatch itself

    const auto sent = app.server.last("modifyPassword");
    // The request is signed with the token from sign-in, "token-100".
    EXPECT_EQ(sent.form.at("accountToken"), "token-100");
    EXPECT_EQ(sent.form.at("oldPassword"), "old123");
    EXPECT_EQ(sent.form.at("password"), "newpass");
    EXPECT_EQ(sent.form.at("passwordCheck"), "newpass2");
    EXPECT_EQ(sent.form.at("clientType"), "2");
    EXPECT_EQ(toast(app), "修改成功");
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-new");
    // The new password must not be stored under any key.
    for (const auto& key : app.defaults().keys()) EXPECT_NE(app.defaults().stringForKey(key), "newpass") << key;

    app.advance(2);
    // After the change, a request from another screen must carry the newly stored token,
    // "token-new".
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
    // Without an old-password row, the oldPassword form field is left out entirely.
    EXPECT_FALSE(sent.form.contains("oldPassword"));
    // The reply's noPassword of 0 clears the stored flag that was set to true above.
    EXPECT_FALSE(app.defaults().boolForKey("noPassword"));
}

TEST_F(PasswordChange, RefusalAndFailureKeepTheStoredToken) {
    open(true);
    // Queued replies are used in order: this refusal first, then the 500 below.
    app.server.enqueue("modifyPassword", {{"result", 0}, {"msg", "原密码错误"}});
    fill("old123", "abcdef", "abcdef");
    EXPECT_EQ(toast(app), "原密码错误");
    EXPECT_TRUE(app.ui.shows("完成"));  // the screen stays
    app.advance(2);
    app.server.enqueue("modifyPassword", support::ScriptedReply::status(500));
    // The second tap resends the same typed values.
    ASSERT_TRUE(app.ui.tap("完成"));
    app.runUntilIdle();
    EXPECT_EQ(toast(app), "修改失败");
    // Neither the refusal nor the failure touches the stored token.
    EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-100");
}

}  // namespace
