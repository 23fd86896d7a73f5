// Replies to requests of an ended sign-in reach nobody, through TCHttpTool or a direct post.

#include <gtest/gtest.h>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/SignInSession.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Net/HttpClient.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

struct Answers {
    int direct = 0;
    int helper = 0;
};

const nlohmann::json kExpired = {{"result", 0}, {"errorCode", 99}};

// One direct post and one through TCHttpTool, both answered a little later.
void postBoth(AppHarness& app, Answers& answers, const nlohmann::json& reply) {
    for (int i = 0; i < 2; ++i)
        app.server.enqueue("queryClassList", support::ScriptedReply::json(reply).delayed(0.2));
    const std::string url = DataManager::sharedManager().hostURL + "queryClassList";
    net::HttpClient::shared().postForm(url, {{"classId", 12}},
                                       SignInSession::guarded([&answers](const net::Result&) { ++answers.direct; }));
    TCHttpTool::POST(url, {{"classId", 12}}, [&answers](const nlohmann::json&) { ++answers.helper; },
                     [&answers](const net::Error&) { ++answers.helper; });
}

}  // namespace

TEST(SignInSession, RepliesOfAnEarlierSignInAreDroppedThoseOfTheCurrentOneArrive) {
    const std::pair<const char*, void (*)(AppHarness&)> changes[] = {
        {"a new sign-in", [](AppHarness& app) { Common::saveUserData(app.loginReply(Role::Manager)); }},
        {"a sign-out", [](AppHarness&) { Common::clearAllData(); }},
    };
    for (auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        AppHarness app;
        app.signInAs(Role::Teacher);
        Answers answers;
        postBoth(app, answers, kExpired);
        change(app);
        const auto keptToken = app.defaults().stringForKey("aToken");
        app.runUntilIdle();
        EXPECT_EQ(app.server.count("queryClassList"), 2);
        EXPECT_EQ(answers.direct, 0);
        EXPECT_EQ(answers.helper, 0);
        // The late 99 ended nothing: no expiry toast, the keys as the change left them.
        EXPECT_EQ(app.ui.toastText(), std::nullopt);
        EXPECT_EQ(app.defaults().stringForKey("aToken"), keptToken);
        EXPECT_EQ(app.rootClassName(), "MainTabBarController");
    }

    // Requests made under the current session are answered as ever.
    AppHarness app;
    app.signInAs(Role::Teacher);
    Answers answers;
    postBoth(app, answers, {{"result", 1}, {"returnResult", nlohmann::json::array()}});
    app.runUntilIdle();
    EXPECT_EQ(answers.direct, 1);
    EXPECT_EQ(answers.helper, 1);
}
