/*
 * Drives app launch through AppHarness and checks what the delegate sets up. It covers which root
 * screen the login flag picks, notification registration and clearing, how the device token is
 * cleaned, the shared DataManager with its folders, store and message kinds, and how the store
 * copes with a bad or locked file. Tests built with NotLaunched first seed defaults, files or
 * system state, then call launch(), so launch sees that state. Every test builds its own harness,
 * so state does not carry between tests.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/AppDelegate.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/ChatStore.h"
#include "Classes/Message/CustomVoiceMessage.h"
#include "Classes/Message/MarvettoModel.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Store/Database.h"
#include "Platform/Store/PersistentStore.h"
#include "Platform/UI/Application.h"
#include "Tests/Support/App/AppHarness.h"

// Only a stored true leads to the tab bar; a missing key and a stored false both give the login
// screen.
TEST(Launch, FirstScreenFollowsTheLoginFlag) {
    struct Case {
        const char* name;
        std::optional<bool> isLogin;
        const char* root;
    };
    for (const Case& c : {Case{"no entry", std::nullopt, "LogAndRegViewController"},
                          Case{"NO", false, "LogAndRegViewController"},
                          Case{"YES", true, "MainTabBarController"}}) {
        SCOPED_TRACE(c.name);
        // A fresh unlaunched harness per case, so the previous case's is_Login value cannot leak
        // in.
        AppHarness app(AppHarness::NotLaunched);
        if (c.isLogin) app.defaults().setBool(*c.isLogin, "is_Login");
        app.launch();
        EXPECT_EQ(app.rootClassName(), c.root);
        // Whatever the root, the delegate's window must be the one made key.
        EXPECT_EQ(ui::Application::shared().keyWindow(), app.delegate->window);
    }
}

// A notice and a badge of 5 are put in place before launch, so emptying and zeroing them can only
// be launch's doing.
TEST(Launch, AsksForNoticesRegistersAndClearsPendingNotices) {
    AppHarness app(AppHarness::NotLaunched);
    auto& application = ui::Application::shared();
    ui::LocalNotification old;
    old.alertBody = "old";
    application.scheduleLocalNotification(old);
    application.setApplicationIconBadgeNumber(5);
    app.launch();
    EXPECT_EQ(application.requestedNotificationTypes(), 7u);
    // once at launch, once more when the permission answer arrives
    EXPECT_EQ(application.remoteRegistrationCount(), 2);
    EXPECT_TRUE(application.scheduledLocalNotifications().empty());
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
}

// With the system version set below 8 before launch, the split request is never made and the
// single legacy call gets the same mask.
TEST(Launch, OlderSystemsRegisterWithTheSingleCall) {
    AppHarness app(AppHarness::NotLaunched);
    ui::Application::shared().setSystemVersion("7.1");
    app.launch();
    EXPECT_FALSE(ui::Application::shared().requestedNotificationTypes().has_value());
    EXPECT_EQ(ui::Application::shared().legacyRemoteNotificationTypes(), 7u);
}

// Nine raw bytes become eighteen lowercase hex digits: each byte keeps two digits, so 0x0a gives
// "0a", and no brackets or spaces appear; cleanDeviceToken gives the same result from the
// bracketed, spaced text form.
TEST(Launch, DeviceTokenReachesTheMessagingClientAsItsDigitsAlone) {
    AppHarness app;
    ui::Application::shared().deliverDeviceToken({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f, 0x60, 0x71, 0xff});
    EXPECT_EQ(im::Client::shared().deviceToken(), "0a1b2c3d4e5f6071ff");
    EXPECT_EQ(AppDelegate::cleanDeviceToken("<0a1b2c3d 4e5f6071 ff>"), "0a1b2c3d4e5f6071ff");
}

TEST(Launch, ActivityChangesClearNoticesAndRestartTheBadgeCounter) {
    AppHarness app;
    auto& application = ui::Application::shared();
    // Going inactive resets iconCount to 1, whatever it held (4 here).
    DataManager::sharedManager().iconCount = 4;
    application.resignActive();
    EXPECT_EQ(DataManager::sharedManager().iconCount, 1);
    // Two rounds show that clearing happens on every resign/become cycle, not only the first.
    for (int i = 0; i < 2; ++i) {
        ui::LocalNotification notice;
        notice.alertBody = "Tovira有一条消息";
        application.scheduleLocalNotification(notice);
        application.setApplicationIconBadgeNumber(3);
        application.resignActive();
        application.becomeActive();
        EXPECT_TRUE(application.scheduledLocalNotifications().empty());
        EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    }
}

// The image folder already exists before launch, so launch must cope with a folder that is already
// there.
TEST(Launch, DataManagerIsBuiltOnceWithAddressesFolderStoreAndMessageKinds) {
    AppHarness app(AppHarness::NotLaunched);
    app.documentPath("image");  // the documents folder exists
    ASSERT_TRUE(fnd::FileManager::writeFileAtomically(app.documentPath("note.txt"), "kept"));
    app.launch();
    DataManager& manager = DataManager::sharedManager();
    // The delegate's pointer and later sharedManager() calls must all give the same object, so the
    // manager is built once.
    EXPECT_EQ(app.delegate->dataManager, &manager);
    EXPECT_EQ(&DataManager::sharedManager(), &manager);
    EXPECT_EQ(manager.hostURL, app.server.apiBase());
    // The two joins must match, so rootUrl equals imgURL plus one trailing slash.
    EXPECT_EQ(manager.imgURL + "/upload/a.png", app.server.rootUrl() + "upload/a.png");
    bool isFolder = false;
    EXPECT_TRUE(fnd::FileManager::fileExists(app.documentPath("image"), &isFolder) && isFolder);
    EXPECT_TRUE(fnd::FileManager::fileExists(app.documentPath("CoreDataPractice.sqlite")));
    ASSERT_NE(manager.context, nullptr);
    EXPECT_EQ(manager.context, app.delegate->managedObjectContext());
    // Each of the four custom message kinds must be registered with the messaging client during
    // launch.
    for (const char* kind : {"VK:TxtMsg", "VK:ImgMsg", "VK:VcMsg", "VK:FriendInvationMsg"})
        EXPECT_TRUE(im::Client::shared().isMessageTypeRegistered(kind)) << kind;
    EXPECT_EQ(manager.getImageArr.size(), 3u);
    EXPECT_FALSE(manager.sendImageArr.front().isNull());
    EXPECT_EQ(manager.iconCount, 1);
    EXPECT_FALSE(manager.isFriendListReload || manager.userChangeReload || manager.receiveReload);
    EXPECT_TRUE(manager.rangeArr.empty());
}

// isFolder starts true, so reading false afterwards proves fileExists filled it in and the plain
// file was left as it was.
TEST(Launch, CreateDirectoryLeavesAFileOfThatNameAlone) {
    AppHarness app;
    ASSERT_TRUE(fnd::FileManager::writeFileAtomically(app.documentPath("voice"), "bytes"));
    DataManager::sharedManager().createDirectory("voice");
    bool isFolder = true;
    EXPECT_TRUE(fnd::FileManager::fileExists(app.documentPath("voice"), &isFolder));
    EXPECT_FALSE(isFolder);
}

// A store file holding plain text must not stop launch: a context still exists and, with no login
// flag, the login screen shows.
TEST(Launch, AnUnreadableStoreFileIsSetAsideAndTheAppStillStarts) {
    AppHarness app(AppHarness::NotLaunched);
    ASSERT_TRUE(fnd::FileManager::writeFileAtomically(app.documentPath("CoreDataPractice.sqlite"), "not a database"));
    app.launch();
    EXPECT_NE(DataManager::sharedManager().context, nullptr);
    EXPECT_EQ(app.rootClassName(), "LogAndRegViewController");
}

// A password left under the legacy key by an earlier install is removed during launch.
TEST(Launch, AStoredPasswordFromAnOlderInstallIsRemoved) {
    AppHarness app(AppHarness::NotLaunched);
    app.defaults().setString("secret", "isLogin_passWord");
    app.launch();
    EXPECT_FALSE(app.defaults().hasKey("isLogin_passWord"));
}

// Another program holds the store's file as the app starts, keeping even readers out: the app
// starts with its store all the same, and the store opens once the file is free.
TEST(Launch, AStoreHeldByAnotherProgramIsStillTheAppsStoreAndOpensOnceFree) {
    AppHarness app(AppHarness::NotLaunched);
    const std::string path = app.documentPath(MarvettoModel::kStoreFileName);
    // The store is created with the model's schema first, so the other connection opens a real
    // database.
    store::PersistentStore::open(path, MarvettoModel::model());
    auto other = std::make_unique<store::Database>(path);
    // In SQLite's exclusive locking mode the lock taken by BEGIN EXCLUSIVE is kept after COMMIT
    // until the connection closes, so the app meets a file it cannot even read.
    other->exec("PRAGMA locking_mode = EXCLUSIVE");
    other->exec("BEGIN EXCLUSIVE");
    other->exec("COMMIT");
    // The store's complaints on stderr are captured and thrown away, which keeps the test output
    // quiet.
    testing::internal::CaptureStderr();
    app.launch();
    testing::internal::GetCapturedStderr();
    auto context = DataManager::sharedManager().context;
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context, app.delegate->managedObjectContext());
    // The context exists but waits; it is still the delegate's own context, not a stand-alone one.
    EXPECT_TRUE(context->isWaitingForFile());

    // Closing the other connection frees the file; one retry period later the context has opened
    // the store, and it finds no messages.
    other.reset();
    app.advance(store::Context::kRetrySeconds);
    EXPECT_FALSE(context->isWaitingForFile());
    EXPECT_EQ(context->count({MessageModel::kEntityName}), 0);
}

// A change still waits for the file when the user quits, though the other program has let go
// since: the quit's last try writes it, and nothing is left beside the store.
TEST(Launch, AQuitWritesWhatStillWaitsWhenTheFileIsFreeByThen) {
    AppHarness app;
    const std::string path = app.documentPath(MarvettoModel::kStoreFileName);
    auto other = std::make_unique<store::Database>(path);
    // BEGIN IMMEDIATE takes the write lock, so the app's save cannot reach the file and is held
    // back to wait.
    other->exec("BEGIN IMMEDIATE");
    ChatStore chats(DataManager::sharedManager().context, "zb100");
    chats.newMessage("u7")->setContent("等着的");
    testing::internal::CaptureStderr();
    // save() reports success even while its change is only waiting for the file.
    EXPECT_TRUE(chats.save());
    testing::internal::GetCapturedStderr();
    other.reset();  // free before the next retry comes round

    // Quitting makes a last write attempt, which now succeeds, so no "-waiting" file is left
    // beside the store and the message is there after the next launch.
    app.quit();
    EXPECT_FALSE(fnd::FileManager::fileExists(path + "-waiting"));
    app.launch();
    auto rows = ChatStore(DataManager::sharedManager().context, "zb100").messagesOfConversation("u7");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->content(), "等着的");
}
