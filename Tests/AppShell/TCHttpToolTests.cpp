/*
 * Tests TCHttpTool::POST and its helpers against the harness's scripted server. The post helper
 * sends the current account's id and token with classId 12. It records which block ran and with
 * what, and drains the run loop before returning, so each case can be checked at once. The cases
 * cover which result values count as success, malformed or oversized replies, plain failures, the
 * errorCode 99 expiry path, absent blocks, a screen freed before its answer, and the documents
 * path.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Net/RequestOptions.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Counts calls to each block and keeps the last reply or error, so a test can check that exactly
// one block ran once.
struct Outcome {
    int successes = 0;
    int failures = 0;
    nlohmann::json reply;
    std::optional<net::Error> error;
};

// Reads aId and aToken from defaults at call time, so each request carries the current session.
// Because it runs until idle, outcome is final on return.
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

// Every JSON object reply reaches the success block unchanged, even result 0 with an error
// message; reading result is left to the caller.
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
    // Form values arrive as text, so classId 12 is recorded as "12".
    auto sent = app.server.last("queryAtteList");
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.form.at("accountId"), "100");
    EXPECT_EQ(sent.form.at("classId"), "12");
}

// succeeded accepts result only as the number 1 (1.0 counts) or exactly the text "1". It rejects
// 2, 1.9, true, null, padded or trailing text, oversized values, arrays, a missing key and a reply
// that is not an object.
TEST(TCHttpTool, OnlyTheNumberOneOrTheTextOneIsASuccess) {
    struct Case {
        nlohmann::json reply;
        bool succeeded;
    };
    const Case cases[] = {
        {{{"result", 1}}, true},
        {{{"result", "1"}}, true},
        {{{"result", 1.0}}, true},
        {{{"result", 2}}, false},
        {{{"msg", "x"}}, false},
        {{{"result", nullptr}}, false},
        {{{"result", true}}, false},
        {{{"result", 1.9}}, false},
        {{{"result", "1; not ok"}}, false},
        {{{"result", " 1"}}, false},
        {{{"result", "18446744073709551617"}}, false},  // wraps to 1 when read carelessly
        {{{"result", 18446744073709551617.0}}, false},
        {{{"result", nlohmann::json::array({1})}}, false},
        {nlohmann::json::array({1}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        EXPECT_EQ(TCHttpTool::succeeded(c.reply), c.succeeded);
    }
}

// An errorCode of 18446744073709551715 must not be taken as 99, so that reply still reaches the
// success block. Nesting 100,000 deep and a body one byte over net::BodyLimit::kReply reach the
// failure block instead.
TEST(TCHttpTool, HostileRepliesNeitherSignOutNorReachTheSuccessBlock) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* name;
        support::ScriptedReply reply;
        int successes;
    };
    const Case cases[] = {
        // 20 digits that wrap to 99 when read without saturating
        {"an error code that wraps to 99", support::ScriptedReply::json({{"result", 0}, {"errorCode", "18446744073709551715"}}), 1},
        {"nesting 100,000 deep", support::ScriptedReply::text(R"({"result":1,"returnResult":)" + deep + "}"), 0},
        {"a body over the reply limit", support::ScriptedReply::text(std::string(net::BodyLimit::kReply + 1, ' ')), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app.server.enqueue("queryAtteList", c.reply);
        Outcome outcome;
        post(app, "queryAtteList", outcome);
        EXPECT_EQ(outcome.successes, c.successes);
        // failures is 1 - successes, so each case reaches exactly one block.
        EXPECT_EQ(outcome.failures, 1 - c.successes);
        // is_Login stays true after every case, so none of these replies ends the sign-in.
        EXPECT_TRUE(app.defaults().boolForKey("is_Login"));
    }
}

// A 500 status, an HTML body, a JSON array and a dropped connection each reach the failure block
// once, and the sign-in and tab bar root remain.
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

// errorCode 99 ends the sign-in whether it is a number or text and whatever result says. Neither
// block runs, the sign-in and messaging keys go, the class choice stays, and the login screen and
// expiry toast appear. A HUD is up first so the expiry path runs while one is shown.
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
    // Both blocks may be null; a normal reply then leaves only the request made and the root
    // unchanged.
    TCHttpTool::POST(DataManager::sharedManager().hostURL + "checkIn", {}, nullptr, nullptr);
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("checkIn"), 1);
    EXPECT_EQ(app.rootClassName(), "MainTabBarController");
}

namespace {

// A screen that asks as every screen does: its blocks hold it weakly.
class AskingScreen : public ui::ViewController {
public:
    // Static so the count outlives the screen; the test resets it to zero before asking.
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
    // Drops the only strong reference before the 0.2 second reply arrives. weak.expired() then
    // shows that the pending blocks did not keep the screen alive.
    screen.reset();
    EXPECT_TRUE(weak.expired());
    app.runUntilIdle();
    EXPECT_EQ(app.server.count("queryStudentList"), 1);
    EXPECT_EQ(AskingScreen::answers, 0);
}

TEST(TCHttpTool, DocumentsPathIsInsideTheContainer) {
    AppHarness app;
    // documentsPath joins the file name under the container's Documents directory.
    EXPECT_EQ(TCHttpTool::documentsPath("classfile.txt"), (app.containerPath() / "Documents" / "classfile.txt").string());
}
