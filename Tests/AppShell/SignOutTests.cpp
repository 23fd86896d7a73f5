/*
 * Checks the five sign-out forms from one table. Each Form row names the function to run and what
 * it must leave behind. The first test runs every row on a fresh harness that has a connected
 * messaging client, seeded defaults and three document files. After the form runs, it compares the
 * root screen, toast, keys, files and connection with the row, then sends a message through the
 * broker and checks that no observer sees it. Two further tests run logoutForm against the
 * scripted server, and one of them holds the server's answer until after a new sign-in.
 */
#include <atomic>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/SignOut.h"
#include "Classes/Message/CustomMessage.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Messaging/Client.h"
#include "Tests/Support/App/AppHarness.h"

namespace {

// Counts message deliveries and status changes without reading them; the test only compares the
// received count before and after a send.
class CountingObserver : public im::ReceiveMessageObserver, public im::ConnectionStatusObserver {
public:
    void onReceived(const im::Message&, int, const std::shared_ptr<void>&) override { ++received; }
    void onConnectionStatusChanged(im::ConnectionStatus) override { ++statuses; }
    std::atomic<int> received{0};
    std::atomic<int> statuses{0};
};

// One row per sign-out form: run is called with no arguments, root is the class name expected at
// the window's root afterwards, toast is the expected text or none, and the flags say which groups
// of keys and whether the messaging connection must be gone.
struct Form {
    const char* name;
    void (*run)();
    const char* root;
    std::optional<std::string> toast;
    bool clearsKeys;
    bool clearsChoices;     // chosen classes, kindergartens, role
    bool tearsDownMessaging;
};

// Only full and short show the expiry toast, and only upload shows its own text. Only root-only
// keeps the sign-in keys. Upload and root-only return to LoginMainViewController and keep the
// connection up.
const Form kForms[] = {
    {"full", &SignOut::fullForm, "LogAndRegViewController", SignOut::kExpiredText, true, true, true},
    {"logout", &SignOut::logoutForm, "LogAndRegViewController", std::nullopt, true, true, true},
    {"short", &SignOut::shortForm, "LogAndRegViewController", SignOut::kExpiredText, true, false, true},
    {"upload", &SignOut::uploadForm, "LoginMainViewController", SignOut::kUploadText, true, false, false},
    {"root-only", &SignOut::rootOnlyForm, "LoginMainViewController", std::nullopt, false, false, false},
};

}  // namespace

TEST(SignOut, EachFormClearsWhatItOwnsAndAlwaysForgetsTheMessagingSession) {
    for (const Form& form : kForms) {
        SCOPED_TRACE(form.name);
        // Broker mode gives the harness app.broker, which is used below to send a message to the
        // signed-in user.
        AppHarness app(AppHarness::Broker);
        app.signInAs(Role::Manager);
        auto& d = app.defaults();
        // Seeds keys from each group the forms treat differently: the user name goes with the
        // sign-in keys, the first class choice and isLogin_third with the choices, and the second
        // class choice must go under every form.
        d.setString("张三", "isLogin_userName");
        d.setString("大一班", "TCClassesName");
        d.setInteger(12, "TCClassesID");
        d.setString("大二班", "TCClassesName1");
        d.setInteger(14, "TCClassesID1");
        d.setBool(true, "isLogin_third");
        d.setString("RoseKindergarten", "scoolName");
        // Of these three files, every form must delete classfile.txt and permission.data and keep
        // tuchuan.sqlite.
        ASSERT_TRUE(fnd::FileManager::writeFileAtomically(app.documentPath("classfile.txt"), "大一班"));
        ASSERT_TRUE(fnd::FileManager::writeFileAtomically(app.documentPath("permission.data"), "records"));
        ASSERT_TRUE(fnd::FileManager::writeFileAtomically(app.documentPath("tuchuan.sqlite"), "cache"));

        auto& client = im::Client::shared();
        bool connected = false;
        // Connects with the token the sign-in stored and waits for the success block before
        // attaching observers.
        client.connect(d.stringForKey("aRongToken"), [&](const std::string&) { connected = true; }, nullptr, nullptr);
        ASSERT_TRUE(app.runUntil([&] { return connected; }));
        auto observer = std::make_shared<CountingObserver>();
        client.setReceiveMessageObserver(observer);
        client.setConnectionStatusObserver(observer);
        // Quiet hours are switched on here so the test can check that every form switches them
        // off.
        client.setConversationNotificationQuietHours("00:00:00", 1439, nullptr, nullptr);
        ASSERT_TRUE(client.quietHours());

        // Draining the run loop lets anything the form queued run before the checks.
        form.run();
        app.runUntilIdle();

        EXPECT_EQ(app.rootClassName(), form.root);
        EXPECT_EQ(app.ui.toastText(), form.toast);
        // When a flag is true, each of its keys must be gone and is_Login must read false; when
        // false, they must remain.
        EXPECT_EQ(d.hasKey("aToken"), !form.clearsKeys);
        EXPECT_EQ(d.boolForKey("is_Login"), !form.clearsKeys);
        EXPECT_EQ(d.hasKey("isLogin_userName"), !form.clearsKeys);
        EXPECT_EQ(d.hasKey("TCClassesName"), !form.clearsChoices);
        EXPECT_EQ(d.hasKey("isManager"), !form.clearsChoices);
        EXPECT_EQ(d.boolForKey("isLogin_third"), !form.clearsChoices);
        // Nothing of this account's messaging or second class choice is left for the next one.
        for (const char* key : {"aRongToken", "TCClassesID1", "TCClassesName1"}) EXPECT_FALSE(d.hasKey(key)) << key;
        EXPECT_FALSE(client.quietHours());
        EXPECT_FALSE(fnd::FileManager::fileExists(app.documentPath("classfile.txt")));
        EXPECT_FALSE(fnd::FileManager::fileExists(app.documentPath("permission.data")));
        EXPECT_TRUE(fnd::FileManager::fileExists(app.documentPath("tuchuan.sqlite")));
        // The connection must be down exactly when the row says so, so upload and root-only must
        // still be connected.
        EXPECT_EQ(client.connectionStatus() != im::ConnectionStatus::Connected, form.tearsDownMessaging);

        // A message sent now reaches no observer, whatever the form.
        const int before = observer->received;
        // The observers must already be detached even where the connection stays up, so this
        // private message to u300 must not raise received.
        app.broker->sendPrivate("u7", "u300", CustomMessage::getObjectName(), R"({"content":"在吗"})");
        app.broker->flush();
        app.runUntilIdle();
        EXPECT_EQ(observer->received, before);
        // Logs the shared client out so the next row starts from a disconnected client.
        client.logout();
    }
}

// With a result 1 answer, the logout form posts accountLogout once with the teacher's id and
// token, 100 and token-100. It removes vibration, keeps scoolName, shows the login screen and
// shows no toast.
TEST(SignOut, LogoutTellsTheServerAndRemovesTheNoticeSwitch) {
    AppHarness app;
    app.signInAs(Role::Teacher);
    app.server.reply("accountLogout", {{"result", 1}});
    app.defaults().setInteger(1, "vibration");
    app.defaults().setString("园", "scoolName");
    SignOut::logoutForm();
    app.runUntilIdle();
    ASSERT_EQ(app.server.count("accountLogout"), 1);
    EXPECT_EQ(app.server.last("accountLogout").form.at("accountId"), "100");
    EXPECT_EQ(app.server.last("accountLogout").form.at("accountToken"), "token-100");
    EXPECT_FALSE(app.defaults().hasKey("vibration"));
    EXPECT_TRUE(app.defaults().hasKey("scoolName"));
    EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
}

// The logout's answer is read by TCHttpTool: "errorCode" 99 runs the short form, which shows
// the start screen once more with its toast; once someone has signed in again, it is dropped.
TEST(SignOut, TheLogoutsExpiryAnswerRunsTheShortFormUnlessSomeoneSignedInSince) {
    const nlohmann::json expired = {{"result", 0}, {"errorCode", 99}};
    {
        SCOPED_TRACE("still signed out");
        AppHarness app;
        app.signInAs(Role::Teacher);
        // The server answers errorCode 99 at once while nobody is signed in, so the short form
        // runs. It shows the expiry toast and the sign-in and messaging keys stay gone.
        app.server.reply("accountLogout", expired);
        SignOut::logoutForm();
        app.runUntilIdle();
        ASSERT_EQ(app.server.count("accountLogout"), 1);
        EXPECT_EQ(app.server.last("accountLogout").form.at("accountToken"), "token-100");
        EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
        EXPECT_EQ(app.ui.toastText().value_or(""), SignOut::kExpiredText);
        for (const char* key : {"aToken", "aRongToken", "TCClassesID1"}) EXPECT_FALSE(app.defaults().hasKey(key)) << key;
    }
    {
        SCOPED_TRACE("signed in again");
        AppHarness app;
        app.signInAs(Role::Teacher);
        // The server holds its answer until the next account has signed in.
        auto arrived = std::make_shared<std::promise<void>>();
        std::future<void> arrival = arrived->get_future();
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        app.server.replyBy("accountLogout", [arrived, released, expired](const support::RecordedRequest&) {
            arrived->set_value();
            released.wait();
            return support::ScriptedReply::json(expired);
        });
        SignOut::logoutForm();
        // Waits at most ten seconds for the request to reach the server before the next account
        // signs in.
        arrival.wait_for(std::chrono::seconds(10));
        Common::saveUserData(app.loginReply(Role::Manager));  // the login of the next account
        release.set_value();
        app.runUntilIdle();
        EXPECT_EQ(app.server.count("accountLogout"), 1);
        // token-300 belongs to the manager who signed in meanwhile, so the late 99 left that
        // sign-in in place and showed no toast.
        EXPECT_EQ(app.defaults().stringForKey("aToken"), "token-300");
        EXPECT_EQ(app.ui.toastText(), std::nullopt);
    }
}
