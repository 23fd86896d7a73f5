#pragma once
// The application delegate: the launch in its order (window, app-wide state, notification
// permission, remote registration, pending notices cleared, first screen by "is_Login"),
// the activity changes, the push device token, the quit, and the one object-store stack.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Store/Context.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ApplicationDelegate.h"
#include "Platform/UI/Window.h"

class DataManager;

class AppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    static std::shared_ptr<AppDelegate> create() { return std::make_shared<AppDelegate>(); }
    // The application's delegate, when it is an AppDelegate.
    static std::shared_ptr<AppDelegate> current();

    std::shared_ptr<ui::Window> window;
    DataManager* dataManager = nullptr;

    bool didFinishLaunching(ui::Application& application, const ui::LaunchOptions& options) override;
    void willResignActive(ui::Application& application) override;
    void didBecomeActive(ui::Application& application) override;
    void didRegisterUserNotificationSettings(ui::Application& application, unsigned types) override;
    void didRegisterForRemoteNotifications(ui::Application& application,
                                           const std::vector<uint8_t>& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(ui::Application& application, const std::string& error) override;
    // The process ends right after (without destructors): received messages still waiting for
    // their pictures are stored without them, and what the chat store still has to write gets
    // its last chance.
    void willTerminate(ui::Application& application) override;

    void registerRemoteNotification();

    // The token as the phone describes it ("<0a1b2c3d 4e5f...>") and that text with every
    // "<", ">" and blank removed, as the messaging client takes it.
    static std::string deviceTokenDescription(const std::vector<uint8_t>& deviceToken);
    static std::string cleanDeviceToken(const std::string& description);

    std::string applicationDocumentsDirectory() const;
    // The object store "Marvetto" in "CoreDataPractice.sqlite", built on first use. A file
    // another program holds leaves the store to open once it is free (its context waits);
    // null when the store cannot be opened for another reason (the reason goes to stderr).
    std::shared_ptr<store::Context> managedObjectContext();
    // Saves the context when it has changes; a failed save goes to stderr.
    void saveContext();
    // At the quit: the context's pending changes are saved, waiting up to kLastSaveWait for a
    // file another program holds; if it still holds it they are kept beside the store for the
    // next start (store::Context::saveBeforeQuit).
    void saveContextBeforeQuit();
    static constexpr std::chrono::milliseconds kLastSaveWait{1500};

private:
    std::shared_ptr<store::Context> managedObjectContext_;
};
