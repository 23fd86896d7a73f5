// What a successful account change stores must not depend on the user waiting for the reply:
// each screen here is left with its back button while the server is still answering.

#include <functional>

#include <gtest/gtest.h>

#include "Classes/Account/BindPhoneViewController.h"
#include "Classes/Account/NickNameViewController.h"
#include "Classes/Account/PasswordChangeViewController.h"
#include "Classes/Account/UnBindPhoneViewController.h"
#include "Classes/Account/UserNameViewController.h"
#include "Classes/Account/realNameViewController.h"
#include "Classes/AppShell/DataManager.h"
#include "Tests/Account/AccountScreens.h"

namespace {

// One account change: open pushes the screen and fills it, send is the title of the button that
// sends, reply is the JSON the endpoint answers with, and expectStored checks what success must
// leave in defaults and DataManager.
struct Change {
    const char* name;
    std::function<std::shared_ptr<ui::ViewController>(AppHarness&)> open;  // pushes and fills in the screen
    const char* send;                                                      // the button that sends
    const char* endpoint;
    nlohmann::json reply;
    const char* toast;
    std::function<void(AppHarness&)> expectStored;
};

// Clears first because these fields open holding the current value.
void retype(AppHarness& app, int tag, const std::string& text) {
    auto field = app.ui.findTag(tag);
    ASSERT_TRUE(field);
    app.ui.clearText(field);
    app.ui.type(field, text);
}

// Wraps a returnResult in the result 1 shape the screens treat as success.
nlohmann::json ok(nlohmann::json result = "") { return {{"result", 1}, {"returnResult", std::move(result)}}; }

const Change kChanges[] = {
    {"password",
     [](AppHarness& app) {
         auto screen = account_test::push(app, PasswordChangeViewController::create());
         // More than one view shows "原密码"; the last one found is the one typed into.
         app.ui.type(app.ui.findAll("原密码").back(), "old-secret");
         account_test::type(app, "请输入新密码", "new-secret");
         account_test::type(app, "请再次输入密码", "new-secret");
         return screen;
     },
     "完成", "modifyPassword", ok({{"aToken", "token-after-change"}, {"noPassword", false}}), "修改成功",
     [](AppHarness& app) {
         EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-after-change");
         // The reply's noPassword false must be stored as a present key, not just read back as the
         // default false of a missing one.
         EXPECT_TRUE(app.defaults().hasKey("noPassword"));
         EXPECT_FALSE(app.defaults().boolForKey("noPassword"));
     }},
    {"phone binding",
     [](AppHarness& app) {
         // The binding case starts with no stored phone, so success must write the typed number.
         app.defaults().removeObjectForKey("apMobile");
         auto screen = account_test::push(app, UnBindPhoneViewController::create());
         account_test::type(app, "手机号", "13800138000");
         account_test::type(app, "验证码", "4321");
         return screen;
     },
     "完成", "mobileBind", ok(), "绑定成功",
     [](AppHarness& app) {
         EXPECT_EQ(app.defaults().stringForKey("apMobile"), "13800138000");
         EXPECT_TRUE(DataManager::sharedManager().userChangeReload);
     }},
    {"phone unbinding",
     [](AppHarness& app) {
         // The unbinding case starts with a stored phone, so success must remove the key.
         app.defaults().setString("13900001111", "apMobile");
         auto screen = account_test::push(app, BindPhoneViewController::create());
         account_test::type(app, "请输入短信收到的验证码", "5678");
         return screen;
     },
     "解绑手机", "mobileUnbind", ok(), "解绑成功",
     [](AppHarness& app) {
         EXPECT_FALSE(app.defaults().hasKey("apMobile"));
         EXPECT_TRUE(DataManager::sharedManager().userChangeReload);
     }},
    {"nickname",
     [](AppHarness& app) {
         auto screen = account_test::push(app, NickNameViewController::create());
         retype(app, AccountTextEditViewController::kFieldTag, "小梅");
         return screen;
     },
     "保存", "updateAccount", ok(), "修改成功",
     [](AppHarness& app) {
         EXPECT_EQ(app.defaults().stringForKey("aNickname"), "小梅");
         EXPECT_TRUE(DataManager::sharedManager().userChangeReload);
         EXPECT_TRUE(DataManager::sharedManager().receiveReload);
     }},
    {"full name",
     [](AppHarness& app) {
         auto screen = account_test::push(app, realNameViewController::create());
         retype(app, AccountTextEditViewController::kFieldTag, "李梅");
         return screen;
     },
     "保存", "updateAccount", ok(), "修改成功",
     [](AppHarness& app) {
         EXPECT_EQ(app.defaults().stringForKey("aRealname"), "李梅");
         EXPECT_TRUE(DataManager::sharedManager().userChangeReload);
         EXPECT_FALSE(DataManager::sharedManager().receiveReload);
     }},
    {"public ID",
     [](AppHarness& app) {
         auto screen = account_test::push(app, UserNameViewController::create());
         retype(app, AccountTextEditViewController::kFieldTag, "meizi2024");
         return screen;
     },
     "保存", "updateAccount", ok({{"aIsChanged", 1}}), "修改成功",
     [](AppHarness& app) {
         EXPECT_EQ(app.defaults().stringForKey("aUsername"), "meizi2024");
         EXPECT_EQ(app.defaults().stringForKey("isLogin_userName"), "meizi2024");
         EXPECT_EQ(app.defaults().integerForKey("aIsChanged"), 1);
         EXPECT_TRUE(DataManager::sharedManager().receiveReload);
     }},
};

}  // namespace

// Each change gets a fresh AppHarness, but DataManager is shared, so its flags are reset per row.
TEST(LeaveBeforeReply, ASuccessIsStoredEvenWhenTheScreenIsGone) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        AppHarness app;
        app.signInAs(Role::Teacher);
        auto& data = DataManager::sharedManager();
        data.userChangeReload = data.receiveReload = false;
        // The 0.2-second delay keeps the request in flight while the back tap pops the screen;
        // runUntilIdle then lets the delayed reply arrive and be handled.
        app.server.reply(change.endpoint, support::ScriptedReply::json(change.reply).delayed(0.2));

        std::weak_ptr<ui::ViewController> screen = change.open(app);
        ASSERT_FALSE(screen.expired());
        ASSERT_TRUE(app.ui.tap(change.send));
        app.ui.tapBack();
        app.runUntilIdle();

        // With the screen already freed, what expectStored finds can only have been written by
        // code that outlives the screen.
        EXPECT_TRUE(screen.expired()) << "the screen was released before its reply";
        // Exactly one request per change, so leaving neither cancels nor repeats it.
        ASSERT_EQ(app.server.count(change.endpoint), 1);
        change.expectStored(app);
        EXPECT_EQ(app.ui.toastText(), change.toast);
        // Back from the pushed screen lands on the screen under it, showing the reply's toast
        // there.
        EXPECT_EQ(app.ui.visibleViewController()->className(), "ClassMainViewController");
    }
}
