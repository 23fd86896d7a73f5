#include <gtest/gtest.h>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

struct Outcome {
    int successes = 0;
    int failures = 0;
    nlohmann::json reply;
    std::optional<net::Error> error;
};

void post(AppHarness& app, const std::string& endpoint, Outcome& outcome) {
    auto& d = app.defaults();
    TCHttpTool::POST(DataManager::sharedManager().hostURL + endpoint,
                     {{"accountId", d.stringForKey("aId")}, {"accountToken", d.stringForKey("aToken")}, {"classId", 12}},
                     [&outcome](const nlohmann::json& reply) {
                         ++outcome.successes;
                         outcome.reply = reply;
                     },
                     [&outcome](const net::Error& error) {
                         ++outcome.failures;
                         outcome.error = error;
                     });
    app.runUntilIdle();
}

}  // namespace

TEST(TCHttpTool, RepliesReachTheSuccessBlockWhateverTheirResult) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    const nlohmann::json replies[] = {
        {{"result", 1}, {"returnResult", {{"claId", 12}}}},
        {{"result", 0}, {"msg", "班级不存在"}},
        {{"result", "1"}, {"returnResult", nlohmann::json::array()}},
    };
    for (const auto& body : replies) {
        app.server.enqueue("queryAtteList", body);
        Outcome outcome;
        post(app, "queryAtteList", outcome);
        EXPECT_EQ(outcome.successes, 1);
        EXPECT_EQ(outcome.failures, 0);
        EXPECT_EQ(outcome.reply, body);
    }
    auto sent = app.server.last("queryAtteList");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.form.at("accountId"), "100");
    EXPECT_EQ(sent.form.at("classId"), "12");
    EXPECT_TRUE(TCHttpTool::succeeded({{"result", 1}}));
    EXPECT_FALSE(TCHttpTool::succeeded({{"result", 2}}));
    EXPECT_FALSE(TCHttpTool::succeeded({{"msg", "x"}}));
    EXPECT_FALSE(TCHttpTool::succeeded({{"result", nullptr}}));
}

TEST(TCHttpTool, FailuresReachTheFailureBlockAndLeaveTheSignIn) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    const std::pair<const char*, support::ScriptedReply> cases[] = {
        {"server error", support::ScriptedReply::status(500)},
        {"not JSON", support::ScriptedReply::text("<html>busy</html>", "text/html")},
        {"a list", support::ScriptedReply::json(nlohmann::json::array({1, 2}))},
        {"dropped", support::ScriptedReply::dropConnection()},
    };
    for (auto& [name, reply] : cases) {
        SCOPED_TRACE(name);
        app.server.enqueue("queryClassList", reply);
        Outcome outcome;
        post(app, "queryClassList", outcome);
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.failures, 1);
    }
    EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
}

TEST(TCHttpTool, ExpiredSignInEndsItByTheShortFormAndNeverAnswersTheScreen) {
    const nlohmann::json replies[] = {
        {{"result", 1}, {"errorCode", 99}, {"returnResult", nlohmann::json::object()}},
        {{"result", 0}, {"errorCode", "99"}, {"msg", "token invalid"}},
    };
    for (const auto& body : replies) {
        SCOPED_TRACE(body.dump());
        AppHarness app;
        app.signInAs(Role::Teacher);
        app.defaults().setString("大一班", "TCClassesName");
        Common::showHUDWithTitle("加载中...");
        app.server.reply("queryAtteList", body);
        Outcome outcome;
        post(app, "queryAtteList", outcome);
        EXPECT_EQ(outcome.successes + outcome.failures, 0);
        EXPECT_FALSE(app.defaults().boolForKey("is_Login"));
        EXPECT_FALSE(app.defaults().hasKey("aToken"));
        EXPECT_EQ(app.defaults().stringForKey("TCClassesName"), "大一班");
        EXPECT_FALSE(app.defaults().hasKey("aRongToken"));
        EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
        EXPECT_EQ(app.ui.toastText(), SignOut::kExpiredText);
    }
}

TEST(TCHttpTool, NoBlocksAndANormalReplyDoNothing) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    app.server.reply("checkIn", {{"result", 1}});
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "checkIn", {}, nullptr, nullptr);
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("checkIn"), 1);
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
}

namespace {

// A screen that asks as every screen does: its blocks hold it weakly.
class AskingScreen : public ui::ViewController {
public:
    static inline int answers = 0;
    void ask(const std::string& url) {
        TCHttpTool::POST(url, {{"classId", 12}},
                         [weak = weakSelf<AskingScreen>()](const nlohmann::json&) {
                             if (auto self = weak.lock()) ++answers;
                         },
                         [weak = weakSelf<AskingScreen>()](const net::Error&) {
                             if (auto self = weak.lock()) ++answers;
                         });
    }
};

}  // namespace

TEST(TCHttpTool, AReplyAfterItsScreenIsGoneIsDropped) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    app.server.reply("queryStudentList", support::ScriptedReply::json({{"result", 1}}).delayed(0.2));
    AskingScreen::answers = 0;
    auto screen = std::make_shared<AskingScreen>();
    std::weak_ptr<AskingScreen> weak = screen;
    screen->ask(DataManager::sharedManager().hostURL + "queryStudentList");
    screen.reset();
    EXPECT_TRUE(weak.expired());
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("queryStudentList"), 1);
    EXPECT_EQ(AskingScreen::answers, 0);
}

TEST(TCHttpTool, DocumentsPathIsInsideTheContainer) {
    AppHarness app;
    EXPECT_EQ(TCHttpTool::documentsPath("classfile.txt"), (app.containerPath() / "Documents" / "classfile.txt").string());
}
