// The account screens that answer the older request object's reports, though the app sends
// nothing through it to them: each report comes through that object from the stand-in
// server, tagged as the request that made it.

#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "Classes/Account/ForgetPWViewController.h"
#include "Classes/Account/RegisterViewController.h"
#include "Classes/Account/UserNameViewController.h"
#include "Classes/Account/UserViewController.h"
#include "Classes/Account/realNameViewController.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/NetWork.h"
#include "Tests/Account/AccountScreens.h"

namespace {

using Screen = std::shared_ptr<ui::ViewController>;

// Runs a table of account-screen cases through one test. Each case opens a screen that is the
// shared NetWork object's delegate, scripts one server reply and sends a request straight through
// NetWork, not through the screen. Once the harness is idle, the test checks that the endpoint was
// hit once and that the toast matches, then runs the case's own checks on stored defaults and
// navigation. The helpers below build the reply envelope the screens read: result 1 with
// returnResult, result 0 with msg, or a bare status 500.
struct Report {
    const char* name;
    std::function<Screen(AppHarness&)> open;  // the screen, made the delegate as it makes itself
    std::function<void(NetWork&)> send;
    const char* endpoint;
    support::ScriptedReply reply;
    // This is compared as a whole with toastText(), so std::nullopt means the case expects no
    // toast at all.
    std::optional<std::string> toast;
    // This may be null, and the test then skips the extra checks (see the last line of the loop).
    std::function<void(AppHarness&, const Screen&)> expect;
};

// The default returnResult is an empty string, for replies where the screen reads nothing back.
nlohmann::json ok(nlohmann::json result = "") { return {{"result", 1}, {"returnResult", std::move(result)}}; }
support::ScriptedReply okReply(nlohmann::json result = "") { return support::ScriptedReply::json(ok(std::move(result))); }
support::ScriptedReply refused(const char* msg) {
    return support::ScriptedReply::json({{"result", 0}, {"msg", msg}});
}
// This is a status 500 with no JSON body; the cases expect it to give each screen's own failure
// toast, not a server message.
support::ScriptedReply failed() { return support::ScriptedReply::status(500); }

// This dereferences DataManager's netWork pointer without a check, so the harness must already
// have set it.
NetWork& netWork() { return *DataManager::sharedManager().netWork; }
// Builds one entry of the thirds array that the bind and unbind replies return: a type and an open
// id.
nlohmann::json third(const char* type, const char* openId) { return {{"atlType", type}, {"atlOpenId", openId}}; }

// Seeds a qq and a wx open id, plus a third-party login whose open id is the qq one, so the bind
// and unbind cases can show which keys the screen rewrites and which it leaves alone.
Screen personalInformation(AppHarness& app) {
    app.signInAs(Role::Teacher);
    app.defaults().setString("QQ-OLD", "atlOpenId_qq");
    app.defaults().setString("WX-OLD", "atlOpenId_wx");
    app.defaults().setString("openid", "isLogin_openId");
    app.defaults().setBool(true, "isLogin_third");
    return account_test::push(app, UserViewController::create());
}

// An editor that never makes itself the delegate, made one by hand.
template <class Editor>
Screen editor(AppHarness& app, const std::string& text) {
    app.signInAs(Role::Teacher);
    auto screen = account_test::push(app, Editor::create());
    // The field is cleared before typing so that it holds exactly the text the report carries.
    auto field = app.ui.findTag(AccountTextEditViewController::kFieldTag);
    app.ui.clearText(field);
    app.ui.type(field, text);
    // This is done by hand after typing, because otherwise the delegate check in the test would
    // fail and the report would go elsewhere.
    netWork().setDelegate(std::static_pointer_cast<NetWorkDelegate>(screen));
    return screen;
}

// The screen is presented, not pushed, and a number is typed so that the screen has a number in
// its field.
Screen forgottenPassword(AppHarness& app) {
    auto screen = account_test::present(app, ForgetPWViewController::create());
    account_test::type(app, "手机号", "13800138000");
    return screen;
}

Screen registration(AppHarness& app) {
    auto screen = account_test::present(app, RegisterViewController::create());
    // The blanks are typed on purpose: the registered case expects the stored user name to be
    // "13900001111", without them.
    account_test::type(app, "手机号", " 13900001111 ");
    return screen;
}

// This is the fixed label that the code screens show once a code has been sent; the failure cases
// expect it to be absent.
bool showsCountdown(AppHarness& app) { return app.ui.shows("02分00秒后进行下次请求"); }
std::string visible(AppHarness& app) { return app.ui.visibleViewController()->className(); }

// A 4 x 4 white PNG, built once at static initialisation, gives the avatar upload a real image
// body to send.
const std::vector<uint8_t> kPng = gfx::Image::filled({4, 4}, gfx::Color::whiteColor(), 1).pngData();

// Cases are grouped by screen. The last forgotten-password case sends checkUpdateVersion, which is
// not that screen's request, with a refusal reply. It expects no toast and no further effect, so
// the screen ignores reports whose tags are not its own.
const Report kReports[] = {
    // Personal information: tag 8, 40 and 41.
    {"avatar", personalInformation, [](NetWork& n) { n.updateAccountHead(kPng); }, "updateAccountHead",
     okReply({{"ahImgLarge", "/h/l.png"}, {"ahImgNormal", "/h/n.png"}, {"ahImgSmall", nullptr}}), std::nullopt,
     [](AppHarness& app, const Screen&) {
         EXPECT_EQ(app.defaults().stringForKey("ahImgLarge"), "/h/l.png");
         EXPECT_EQ(app.defaults().stringForKey("ahImgNormal"), "/h/n.png");
         // A fetch count of one for the returned large path shows that the screen loaded the new
         // picture from the reply.
         EXPECT_EQ(app.server.count("/h/l.png"), 1) << "the avatar row shows the new picture";
     }},
    {"external account bound", personalInformation, [](NetWork& n) { n.accountThirdBind("WX-NEW", "wx"); },
     "accountThirdBind", okReply({{"thirds", {third("wx", "WX-NEW"), third("sj", "13711112222")}}}), "绑定成功",
     [](AppHarness& app, const Screen&) {
         // Only the wx id changes; the qq id seeded by personalInformation stays as it was.
         EXPECT_EQ(app.defaults().stringForKey("atlOpenId_wx"), "WX-NEW");
         EXPECT_EQ(app.defaults().stringForKey("atlOpenId_qq"), "QQ-OLD");
         // The thirds entry of type sj is not written to the stored mobile number.
         EXPECT_NE(app.defaults().stringForKey("apMobile"), "13711112222") << "only the external accounts";
         EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
     }},
    {"external account unbound", personalInformation, [](NetWork& n) { n.thirdUnBind("QQ-OLD", "qq"); },
     "thirdUnbind", okReply({{"thirds", {third("wx", "WX-OLD")}}}), "解绑成功",
     [](AppHarness& app, const Screen&) {
         // Unbinding qq removes its id. Because isLogin_openId was also "QQ-OLD", the third-party
         // login keys and is_Login are cleared too, while wx keeps "WX-OLD".
         EXPECT_FALSE(app.defaults().hasKey("atlOpenId_qq"));
         EXPECT_EQ(app.defaults().stringForKey("atlOpenId_wx"), "WX-OLD");
         EXPECT_FALSE(app.defaults().hasKey("isLogin_openId"));
         EXPECT_FALSE(app.defaults().boolForKey("isLogin_third"));
         EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
     }},
    {"external bind refused", personalInformation, [](NetWork& n) { n.accountThirdBind("WX-NEW", "wx"); },
     "accountThirdBind", refused("该账号已绑定"), "该账号已绑定",
     [](AppHarness& app, const Screen&) { EXPECT_EQ(app.defaults().stringForKey("atlOpenId_wx"), "WX-OLD"); }},
    {"avatar failed",
     [](AppHarness& app) {
         auto screen = personalInformation(app);
         // A HUD is put up before the failing upload, so the failure report arrives while a HUD is
         // showing.
         Common::showHUDWithTitle("上传中...");
         return screen;
     },
     [](NetWork& n) { n.updateAccountHead(kPng); }, "updateAccountHead", failed(), std::nullopt,
     [](AppHarness& app, const Screen&) {
         // The stored large avatar is still the one from the teacher's login reply.
         EXPECT_EQ(app.defaults().stringForKey("ahImgLarge"), app.loginReply(Role::Teacher)["returnResult"]["ahImgLarge"]);
     }},

    // The full-name and public-ID editors answer a report as they answer their own save.
    {"full name", [](AppHarness& app) { return editor<realNameViewController>(app, "李梅"); },
     [](NetWork& n) { n.updateAccountRealName("李梅"); }, "updateAccount", okReply(), "修改成功",
     [](AppHarness& app, const Screen& screen) {
         EXPECT_EQ(app.defaults().stringForKey("aRealname"), "李梅");
         // The reload flag is set, as the editor's own save sets it, and the editor leaves the
         // screen on the next line.
         EXPECT_TRUE(DataManager::sharedManager().userChangeReload);
         EXPECT_NE(app.ui.visibleViewController(), screen);
     }},
    {"public ID failed", [](AppHarness& app) { return editor<UserNameViewController>(app, "meizi2024"); },
     [](NetWork& n) { n.updateAccount1("meizi2024"); }, "updateAccount", failed(), "修改失败",
     [](AppHarness& app, const Screen& screen) {
         EXPECT_NE(app.defaults().stringForKey("aUsername"), "meizi2024");
         // On failure the editor stays visible and the stored public ID keeps its old value.
         EXPECT_EQ(app.ui.visibleViewController(), screen);
     }},

    // Forgotten password: tag 42 and 47; other tags are not its own.
    {"reset code", forgottenPassword, [](NetWork& n) { n.getMobileCheckCode("13800138000"); }, "getMobileCheckCode",
     okReply(), "发送成功", [](AppHarness& app, const Screen&) { EXPECT_TRUE(showsCountdown(app)); }},
    {"reset code failed", forgottenPassword, [](NetWork& n) { n.getMobileCheckCode("13800138000"); },
     "getMobileCheckCode", failed(), "发送失败",
     [](AppHarness& app, const Screen&) { EXPECT_FALSE(showsCountdown(app)); }},
    {"reset", forgottenPassword, [](NetWork& n) { n.teacherFindPassword("13800138000", "1234"); },
     "parentFindPassword", okReply(), "密码已发送至手机,请登录后修改",
     [](AppHarness& app, const Screen&) { EXPECT_EQ(visible(app), "ForgetPWViewController") << "stays open"; }},
    {"reset refused", forgottenPassword, [](NetWork& n) { n.teacherFindPassword("13800138000", "1234"); },
     "parentFindPassword", refused("验证码错误"), "验证码错误", nullptr},
    {"reset failed", forgottenPassword, [](NetWork& n) { n.teacherFindPassword("13800138000", "1234"); },
     "parentFindPassword", failed(), "提交失败", nullptr},
    {"another tag", forgottenPassword, [](NetWork& n) { n.checkUpdateVersion(); }, "checkUpdate",
     refused("不是这个屏幕的"), std::nullopt, nullptr},

    // Registration: tag 63 and 46.
    {"registration code", registration, [](NetWork& n) { n.getMobileCheckCodeForRegistWithMobile("13900001111", 2); },
     "getMobileCheckCodeForRegist", okReply(), "发送成功",
     [](AppHarness& app, const Screen&) { EXPECT_TRUE(showsCountdown(app)); }},
    {"registration code failed", registration,
     [](NetWork& n) { n.getMobileCheckCodeForRegistWithMobile("13900001111", 2); }, "getMobileCheckCodeForRegist",
     failed(), "发送失败", nullptr},
    {"registered", registration, [](NetWork& n) { n.teacherRegist("13900001111", "1234", "secret1", "secret1"); },
     "regist",
     okReply({{"aId", 501}, {"aToken", "token-501"}, {"aRongToken", "im-501"}, {"type", 3}, {"teacherId", 501}}),
     "注册成功",
     [](AppHarness& app, const Screen&) {
         // A successful registration signs the user in: the root becomes the tab bar, and the
         // token and trimmed number are stored.
         EXPECT_EQ(app.rootClassName(), "MainTabBarController");
         EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
         EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-501");
         EXPECT_EQ(app.defaults().stringForKey("isLogin_userName"), "13900001111");
         // Only the user name is stored; the test checks that no password key exists at all.
         EXPECT_FALSE(app.defaults().hasKey("isLogin_passWord")) << "the password is never stored";
     }},
    {"registration refused", registration,
     [](NetWork& n) { n.teacherRegist("13900001111", "1234", "secret1", "secret1"); }, "regist",
     refused("手机号已注册"), "手机号已注册",
     [](AppHarness& app, const Screen&) { EXPECT_FALSE(app.defaults().boolForKey("is_Login")); }},
    {"registration failed", registration,
     [](NetWork& n) { n.teacherRegist("13900001111", "1234", "secret1", "secret1"); }, "regist", failed(),
     "注册失败", nullptr},
};

}  // namespace

TEST(OlderRequestReports, EachScreenAnswersTheReportsOfItsTags) {
    for (const Report& report : kReports) {
        SCOPED_TRACE(report.name);
        // The harness is declared inside the loop, so every case starts from a newly built app.
        AppHarness app;
        const Screen screen = report.open(app);
        // Compared through the NetWorkDelegate interface, this proves that the report will reach
        // the screen under test before anything is sent.
        ASSERT_EQ(netWork().delegate(), std::dynamic_pointer_cast<NetWorkDelegate>(screen));
        // The reply must be scripted before the send so that the request finds it when it arrives.
        app.server.reply(report.endpoint, report.reply);
        report.send(netWork());
        // Replies are delivered asynchronously, so the delegate calls happen only while the
        // harness runs.
        app.runUntilIdle();
        // Exactly one request shows that the screen did not resend or chain another request to the
        // same endpoint.
        ASSERT_EQ(app.server.count(report.endpoint), 1);
        EXPECT_EQ(app.ui.toastText(), report.toast);
        if (report.expect) report.expect(app, screen);
    }
}
