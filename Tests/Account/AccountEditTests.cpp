/*
 * Exercises the three single-field account editors (nickname, full name, public ID) from one
 * table: each is pushed on the signed-in teacher's navigation stack, the field tagged 101 is
 * retyped and "保存" tapped. Checks then read the updateAccount form, the stored defaults, the
 * toast, DataManager's reload flags and the navigation depth. Cases cover success, blank input, a
 * server refusal, an HTTP failure, no network, the public ID's changed flag and an expired
 * sign-in.
 */
#include <functional>

#include <gtest/gtest.h>

#include "Classes/Account/NickNameViewController.h"
#include "Classes/Account/UserNameViewController.h"
#include "Classes/Account/realNameViewController.h"
#include "Classes/AppShell/DataManager.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Tests/Account/AccountTestSupport.h"

using accounttest::toast;

namespace {

// One row per editor: key is the defaults key holding the current value, formField the form name
// the new value is sent under, clientType whether the form carries clientType "2", receiveReload
// whether success raises DataManager's receiveReload.
struct Editor {
    const char* name;
    std::function<std::shared_ptr<ui::ViewController>()> create;
    const char* title;
    const char* key;
    const char* formField;
    const char* emptyToast;
    bool clientType;
    bool receiveReload;
};

const Editor kEditors[] = {
    {"nickname", [] { return NickNameViewController::create(); }, "昵称修改", "aNickname", "nickname", "请输入昵称",
     true, true},
    {"full name", [] { return realNameViewController::create(); }, "真实姓名修改", "aRealname", "realname",
     "请输入真实姓名", false, false},
    {"public ID", [] { return UserNameViewController::create(); }, "修改Zorbel号", "aUsername", "username",
     "请输入Zorbel号", true, true},
};

class AccountEdit : public ::testing::Test {
protected:
    void SetUp() override { app.signInAs(Role::Teacher); }

    // Asserting the title shows makes every later step fail early if the push did not land on the
    // editor.
    void open(const Editor& editor) {
        accounttest::push(app, editor.create());
        ASSERT_TRUE(app.ui.shows(editor.title));
    }
    // runUntilIdle lets the reply be handled before the caller checks anything.
    void save(const std::string& text) {
        accounttest::retype(app, app.ui.findTag(101), text);
        ASSERT_TRUE(app.ui.tap("保存"));
        app.runUntilIdle();
    }

    AppHarness app;
};

TEST_F(AccountEdit, SavedTextIsSentStoredAndRaisesTheReloadFlags) {
    for (const auto& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        auto& data = DataManager::sharedManager();
        // DataManager is shared across the loop, so the flags are cleared per editor; otherwise
        // one raised by an earlier editor would pass a later one's check.
        data.userChangeReload = data.receiveReload = false;
        app.server.reply("updateAccount", {{"result", 1}, {"returnResult", {{"aIsChanged", 0}}}});
        open(editor);
        EXPECT_TRUE(app.ui.shows(app.defaults().stringForKey(editor.key)));  // the current value
        // Counting the stack first lets the check below prove the editor popped itself: a depth of
        // 3 before must be 2 after.
        const auto screensBefore = app.ui.visibleNavigationController()->viewControllers().size();
        // Leading and trailing blanks are expected to be sent and stored unchanged, unlike a
        // blanks-only text.
        save(" 新的值 ");  // blanks pass the check and are kept

        const auto sent = app.server.last("updateAccount");
        EXPECT_EQ(sent.form.at("accountId"), "100");
        EXPECT_EQ(sent.form.at("accountToken"), "token-100");
        EXPECT_EQ(sent.form.at(editor.formField), " 新的值 ");
        EXPECT_EQ(sent.form.contains("clientType"), editor.clientType);
        if (editor.clientType) {
            EXPECT_EQ(sent.form.at("clientType"), "2");
        }

        EXPECT_EQ(app.defaults().stringForKey(editor.key), " 新的值 ");
        EXPECT_EQ(toast(app), "修改成功");
        EXPECT_TRUE(data.userChangeReload);
        EXPECT_EQ(data.receiveReload, editor.receiveReload);
        EXPECT_EQ(app.ui.visibleNavigationController()->viewControllers().size(), screensBefore - 1);
        // Two seconds let the success toast go, so the next editor's toast is read fresh.
        app.advance(2);
    }
    // The public ID editor is last in the table, so this is the value its save wrote to the
    // remembered user name.
    EXPECT_EQ(app.defaults().stringForKey("isLogin_userName"), " 新的值 ");
}

// A blanks-only text counts as empty for each editor; the back tap returns to the stack before the
// next row, and no request is sent for any of the three.
TEST_F(AccountEdit, BlankTextIsRefusedWithTheScreensToast) {
    for (const auto& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        open(editor);
        save("   ");
        EXPECT_EQ(toast(app), editor.emptyToast);
        app.ui.tapBack();
        app.advance(2);
    }
    EXPECT_EQ(app.server.count("updateAccount"), 0);
}

// The result 0 reply shows its msg as the toast; the stored nickname stays the signed-in teacher's
// and the typed text remains. The second save taps again without retyping, so "小王" is sent once
// more and the 502 reply gives the screen's own failure text.
TEST_F(AccountEdit, RefusalAndFailureStoreNothingAndKeepTheTypedText) {
    open(kEditors[0]);
    app.server.enqueue("updateAccount", {{"result", 0}, {"msg", "昵称含有敏感词"}});
    save("小王");
    EXPECT_EQ(toast(app), "昵称含有敏感词");
    EXPECT_EQ(app.defaults().stringForKey("aNickname"), "王老师");
    EXPECT_TRUE(app.ui.shows("小王"));
    app.advance(2);  // the toast goes

    app.server.enqueue("updateAccount", support::ScriptedReply::status(502));
    ASSERT_TRUE(app.ui.tap("保存"));
    app.runUntilIdle();
    EXPECT_EQ(toast(app), "修改失败");
    EXPECT_EQ(app.defaults().stringForKey("aNickname"), "王老师");
    EXPECT_FALSE(DataManager::sharedManager().userChangeReload);
}

TEST_F(AccountEdit, NoNetworkSendsNothing) {
    open(kEditors[1]);
    // The network type is cut after the screen opened, so only the save is affected.
    net::NetworkMonitor::shared().setType(net::NetworkType::None);
    save("王芳芳");
    EXPECT_EQ(toast(app), "无网络连接");
    EXPECT_EQ(app.server.count("updateAccount"), 0);
}

// A null aIsChanged in the reply leaves the stored flag at 0; a reply giving 1 stores 1, and each
// save also updates the remembered user name.
TEST_F(AccountEdit, PublicIdKeepsItsChangedFlagUnlessTheReplyGivesOne) {
    open(kEditors[2]);
    EXPECT_TRUE(app.ui.shows("Zorbel号只能修改一次！"));
    app.server.enqueue("updateAccount", {{"result", 1}, {"returnResult", {{"aIsChanged", nullptr}}}});
    save("zb-first");
    EXPECT_EQ(app.defaults().stringForKey("aUsername"), "zb-first");
    EXPECT_EQ(app.defaults().integerForKey("aIsChanged"), 0);
    app.advance(2);

    open(kEditors[2]);
    app.server.enqueue("updateAccount", {{"result", 1}, {"returnResult", {{"aIsChanged", 1}}}});
    save("zb-second");
    EXPECT_EQ(app.defaults().integerForKey("aIsChanged"), 1);
    EXPECT_EQ(app.defaults().stringForKey("isLogin_userName"), "zb-second");
}

TEST_F(AccountEdit, ExpiredSignInOnAnEditEndsTheSignIn) {
    open(kEditors[0]);
    // errorCode 99 ends the sign-in even though result is 1: the root goes back to the start
    // screen, the stored nickname is cleared and is_Login becomes false.
    app.server.reply("updateAccount", {{"result", 1}, {"errorCode", 99}});
    save("小王");
    EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
    EXPECT_EQ(toast(app), "账号密码过期，或已在其他地方登陆，请重新登陆");
    EXPECT_EQ(app.defaults().stringForKey("aNickname"), "");
    EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
}

}  // namespace
