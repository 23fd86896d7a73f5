/*
 * Runs the application's lifecycle events. Launch builds the window, fetches the shared data
 * manager, asks for notification permission and clears pending notices, then picks the first
 * screen from the "is_Login" default. Becoming active clears notices again. The device token
 * reaches the messaging client as bare hex, and quitting hands over queued messages before the
 * store gets its last save. The object-store context is built on first request and reused after
 * that.
 */
#include "Classes/AppShell/AppDelegate.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/Account/LogAndRegViewController.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/Message/IncomingMessageQueue.h"
#include "Classes/Message/MarvettoModel.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Store/PersistentStore.h"
#include "Platform/UI/Screen.h"

namespace {
constexpr unsigned kBadgeSoundAlert = ui::NotificationType::Badge | ui::NotificationType::Sound |
                                      ui::NotificationType::Alert;  // 7
}

std::shared_ptr<AppDelegate> AppDelegate::current() {
    // Null when the application's delegate is some other type.
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

bool AppDelegate::didFinishLaunching(ui::Application& application, const ui::LaunchOptions&) {
    window = ui::Window::create(ui::Screen::bounds());
    window->setBackgroundColor(gfx::Color::whiteColor());

    dataManager = &DataManager::sharedManager();

    registerRemoteNotification();
    application.cancelAllLocalNotifications();
    application.setApplicationIconBadgeNumber(0);

    auto& defaults = fnd::UserDefaults::standard();
    // No password is kept on the device; an older install may have left one.
    if (defaults.hasKey("isLogin_passWord")) {
        defaults.removeObjectForKey("isLogin_passWord");
        defaults.synchronize();
    }
    // A true "is_Login" opens the main tabs; otherwise the sign-in and registration screen becomes
    // the root.
    if (defaults.boolForKey("is_Login"))
        window->setRootViewController(MainTabBarController::create());
    else
        window->setRootViewController(LogAndRegViewController::create());
    window->makeKeyAndVisible();
    return true;
}

void AppDelegate::willResignActive(ui::Application&) {
    // iconCount is set only when the manager already exists.
    if (DataManager::exists()) DataManager::sharedManager().iconCount = 1;
}

void AppDelegate::didBecomeActive(ui::Application& application) {
    application.cancelAllLocalNotifications();
    application.setApplicationIconBadgeNumber(0);
}

void AppDelegate::registerRemoteNotification() {
    auto& application = ui::Application::shared();
    // The leading number of the system version picks the path. 8.0 or later asks for settings and
    // also registers at once, and didRegisterUserNotificationSettings then registers again.
    // Earlier versions register the types directly. A version with no leading number reads as 0
    // and takes the older path.
    if (std::atof(application.systemVersion().c_str()) >= 8.0) {
        application.registerUserNotificationSettings(kBadgeSoundAlert);
        application.registerForRemoteNotifications();
    } else {
        application.registerForRemoteNotificationTypes(kBadgeSoundAlert);
    }
}

void AppDelegate::didRegisterUserNotificationSettings(ui::Application& application, unsigned) {
    application.registerForRemoteNotifications();
}

void AppDelegate::didRegisterForRemoteNotifications(ui::Application&, const std::vector<uint8_t>& deviceToken) {
    // The bytes are written out as the phone's description and then stripped back to bare hex: 0a
    // 1b 2c 3d 4e gives "<0a1b2c3d 4e>", then "0a1b2c3d4e".
    im::Client::shared().setDeviceToken(cleanDeviceToken(deviceTokenDescription(deviceToken)));
}

void AppDelegate::didFailToRegisterForRemoteNotifications(ui::Application&, const std::string&) {
    // The push client would get an empty token; it is never started.
}

void AppDelegate::willTerminate(ui::Application&) {
    // Received messages still waiting for their pictures are stored without them, then saved
    // with everything else that waits.
    if (DataManager::exists()) IncomingMessageQueue::shared()->handOverAll();
    // Runs after the hand-over, so the messages just stored are part of this save.
    saveContextBeforeQuit();
}

std::string AppDelegate::deviceTokenDescription(const std::vector<uint8_t>& deviceToken) {
    static const char* digits = "0123456789abcdef";
    std::string text = "<";
    for (size_t i = 0; i < deviceToken.size(); ++i) {
        // A blank goes before every fourth byte after the first, giving groups of eight hex
        // digits; an empty token gives "<>".
        if (i > 0 && i % 4 == 0) text += ' ';
        text += digits[deviceToken[i] >> 4];
        text += digits[deviceToken[i] & 0x0f];
    }
    return text + ">";
}

std::string AppDelegate::cleanDeviceToken(const std::string& description) {
    std::string token;
    for (char c : description)
        if (c != '<' && c != '>' && c != ' ') token += c;
    return token;
}

std::string AppDelegate::applicationDocumentsDirectory() const {
    return fnd::AppContainer::documentsPath();
}

std::shared_ptr<store::Context> AppDelegate::managedObjectContext() {
    // Built once and returned on later calls; a failed build leaves it null, so the next call
    // tries again.
    if (managedObjectContext_) return managedObjectContext_;
    const std::string path = fnd::AppContainer::documentPath(MarvettoModel::kStoreFileName);
    try {
        auto storeFile = store::PersistentStore::openWhenFree(path, MarvettoModel::model());
        // A store held by another program still yields a context; only a message goes to stderr.
        if (!storeFile->isOpen())
            std::fprintf(stderr, "The application's saved data is held by another program; it opens once it is free\n");
        managedObjectContext_ = std::make_shared<store::Context>(storeFile);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Failed to initialize the application's saved data: %s\n", error.what());
    }
    return managedObjectContext_;
}

void AppDelegate::saveContext() {
    // With no context or no changes, nothing is written.
    if (!managedObjectContext_ || !managedObjectContext_->hasChanges()) return;
    try {
        managedObjectContext_->save();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Saving the chat store failed: %s\n", error.what());
    }
}

void AppDelegate::saveContextBeforeQuit() {
    // Nothing is saved when the context was never built.
    if (managedObjectContext_) managedObjectContext_->saveBeforeQuit(kLastSaveWait);
}
