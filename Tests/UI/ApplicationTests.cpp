/*
 * Drives the one shared Application through launch, background, return, termination and a reset
 * for testing, and checks what follows. A delegate logs each callback, and the tests check the
 * order of lifecycle events, the badge and presented notifications, user defaults reaching their
 * file on disk, the permission answer and device token, and the fresh state after a reset. The
 * test that moves the container root puts the root and the standard defaults back before it ends.
 */
#include <gtest/gtest.h>

#include "../Foundation/TemporaryFolder.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "UITestFixture.h"

using namespace ui;

namespace {
// Logs each lifecycle callback by name and keeps the last permission answer and device token.
// granted starts at 99, so a test can tell a reported 0 from no report at all.
struct Recorder : ApplicationDelegate {
    std::vector<std::string> events;
    std::vector<uint8_t> token;
    unsigned granted = 99;
    bool didFinishLaunching(Application& app, const LaunchOptions&) override {
        events.push_back("launch");
        // The test of the permission answer expects these three types together to read as 7.
        app.registerUserNotificationSettings(NotificationType::Badge | NotificationType::Sound | NotificationType::Alert);
        app.registerForRemoteNotifications();
        return true;
    }
    void willResignActive(Application&) override { events.push_back("resign"); }
    void didEnterBackground(Application&) override { events.push_back("background"); }
    void willEnterForeground(Application&) override { events.push_back("foreground"); }
    // Becoming active clears presented local notifications and the badge, which the first test
    // checks after the return from the background.
    void didBecomeActive(Application& app) override {
        events.push_back("active");
        app.cancelAllLocalNotifications();
        app.setApplicationIconBadgeNumber(0);
    }
    void didRegisterUserNotificationSettings(Application&, unsigned types) override { granted = types; }
    void didRegisterForRemoteNotifications(Application&, const std::vector<uint8_t>& t) override { token = t; }
};
}  // namespace

class ApplicationTest : public UITest {};

// Traced: launch yields "launch" then "active"; the first enterBackground adds "resign" and
// "background"; becomeActive from the background adds "foreground" and "active", six events in
// all.
TEST_F(ApplicationTest, LifeCycleEventsArriveInThePhonesOrder) {
    auto& app = Application::shared();
    auto recorder = std::make_shared<Recorder>();
    app.setDelegate(recorder);
    EXPECT_TRUE(app.launch());
    app.enterBackground();
    app.enterBackground();  // already there: nothing new
    // Presented while in the background, it sets the badge to 1, and it stays presented until
    // becomeActive clears it.
    app.presentLocalNotificationNow({"Tovira有一条消息", "", 1, 0, {}});
    EXPECT_EQ(app.applicationIconBadgeNumber(), 1);
    app.becomeActive();
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"launch", "active", "resign", "background", "foreground", "active"}));
    EXPECT_TRUE(app.presentedLocalNotifications().empty());
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
}

// A TemporaryFolder root gives the defaults a file of their own, and resetStandard makes
// standard() use the path under that root.
TEST_F(ApplicationTest, DefaultsChangedBeforeTheBackgroundOrTheEndAreOnDisk) {
    TemporaryFolder folder;
    fnd::AppContainer::useRoot(folder.path + "/container");
    fnd::UserDefaults::resetStandard();
    auto& app = Application::shared();
    app.launch();
    fnd::UserDefaults::standard().setString("小一班", "TCClassesName1");
    app.enterBackground();  // no turn of the loop ran: the write is not left to it
    // A fresh UserDefaults opened on the file sees only what was written to disk, not the standard
    // instance's memory.
    EXPECT_EQ(fnd::UserDefaults(fnd::AppContainer::userDefaultsPath()).stringForKey("TCClassesName1"), "小一班");
    app.becomeActive();
    fnd::UserDefaults::standard().setInteger(12, "TCClassesID1");
    app.terminate();
    EXPECT_EQ(fnd::UserDefaults(fnd::AppContainer::userDefaultsPath()).integerForKey("TCClassesID1"), 12);
    // Undoes the root and the standard instance, so later tests do not write into the temporary
    // folder once it is gone.
    fnd::AppContainer::useRoot(std::nullopt);
    fnd::UserDefaults::resetStandard();
}

TEST_F(ApplicationTest, PermissionAnswerAndDeviceTokenReachTheDelegate) {
    auto& app = Application::shared();
    auto recorder = std::make_shared<Recorder>();
    app.setDelegate(recorder);
    app.setNotificationPermissionAnswer(false);
    app.launch();
    EXPECT_EQ(app.requestedNotificationTypes(), 7u);
    EXPECT_EQ(app.remoteRegistrationCount(), 1);
    // The recorded answer is checked only after the loop has run until idle; 0 means no type was
    // granted.
    loop.runUntilIdle();
    EXPECT_EQ(recorder->granted, 0u);
    app.presentLocalNotificationNow({"Tovira有一条消息", "", 1, 0, {}});
    EXPECT_TRUE(app.presentedLocalNotifications().empty());  // refused: nothing shown
    app.deliverDeviceToken({0xab, 0x01});
    EXPECT_EQ(recorder->token, (std::vector<uint8_t>{0xab, 0x01}));
}

TEST_F(ApplicationTest, ResetGivesAFreshKeyWindowAndDefaults) {
    auto& app = Application::shared();
    auto before = app.keyWindow();
    before->setRootViewController(ViewController::create());
    app.setStatusBarHidden(true);
    // With the status bar hidden no network type is reported; after the reset it reads 5 again.
    EXPECT_EQ(app.statusBarDataNetworkType(), std::nullopt);
    app.scheduleLocalNotification({});
    app.resetForTesting();
    EXPECT_NE(app.keyWindow(), before);
    EXPECT_EQ(app.keyWindow()->rootViewController(), nullptr);
    EXPECT_TRUE(app.scheduledLocalNotifications().empty());
    EXPECT_EQ(app.statusBarDataNetworkType(), 5);
    EXPECT_EQ(app.windows().size(), 1u);
}
