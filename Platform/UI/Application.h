#pragma once
// The application: one per process. It holds the delegate, knows the windows and the key
// window, and stands in for the phone's badge, notification permission, remote-notification
// registration, local notifications and status bar. Tests reset it between cases.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/ApplicationDelegate.h"
#include "Platform/UI/LocalNotification.h"

namespace ui {

class Window;

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

class Application {
public:
    static Application& shared();

    // Back to a fresh start: no delegate, one fresh key window (owned here) with nothing in
    // it, no notifications, badge 0, permission granted, status bar shown, active.
    void resetForTesting();

    // The app's delegate lives as long as the process (the application holds it).
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }

    // Life-cycle events, as the phone sends them. Launching also narrows the app's container
    // to owner-only.
    bool launch(const LaunchOptions& options = {});
    void resignActive();       // will resign active
    void enterBackground();    // did enter background (resigns first when active)
    void enterForeground();    // will enter foreground
    void becomeActive();       // did become active
    void terminate();
    ApplicationState applicationState() const { return state_; }

    // Windows that are shown, back to front, and the key window.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& w);

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }

    // Notification permission: the request is answered on the main loop with the types the
    // person allowed (all or none, as tests set).
    void registerUserNotificationSettings(unsigned types);
    std::optional<unsigned> requestedNotificationTypes() const { return requestedTypes_; }
    void setNotificationPermissionAnswer(bool granted) { permissionGranted_ = granted; }
    unsigned grantedNotificationTypes() const { return grantedTypes_; }
    // Remote notifications: registering is recorded; a test delivers the token or a failure.
    void registerForRemoteNotifications() { ++remoteRegistrations_; }
    void registerForRemoteNotificationTypes(unsigned types) {
        ++remoteRegistrations_;
        legacyRemoteTypes_ = types;
    }
    int remoteRegistrationCount() const { return remoteRegistrations_; }
    std::optional<unsigned> legacyRemoteNotificationTypes() const { return legacyRemoteTypes_; }
    void deliverDeviceToken(const std::vector<uint8_t>& token);
    void failRemoteRegistration(const std::string& error);
    void deliverRemoteNotification(const std::map<std::string, std::string>& userInfo);

    // Local notifications: scheduled ones wait for their time; presented ones are "shown".
    void scheduleLocalNotification(const LocalNotification& n) { scheduled_.push_back(n); }
    void presentLocalNotificationNow(const LocalNotification& n);
    const std::vector<LocalNotification>& scheduledLocalNotifications() const { return scheduled_; }
    const std::vector<LocalNotification>& presentedLocalNotifications() const { return presented_; }
    void cancelAllLocalNotifications();

    // The status bar, reduced to what the screens read. The data-network indicator's value
    // (0 none, 1 2G, 2 3G, 3 4G, 5 Wi-Fi) is absent while the bar is hidden.
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle s) { statusBarStyle_ = s; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool h) { statusBarHidden_ = h; }
    std::optional<int> statusBarDataNetworkType() const;
    void setStatusBarDataNetworkType(std::optional<int> t) { dataNetworkType_ = t; }
    bool networkActivityIndicatorVisible = false;

    // Opening an address in another app (the store, the phone): recorded.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // The phone's system version ("9.3"), which some screens read as a number.
    const std::string& systemVersion() const { return systemVersion_; }
    void setSystemVersion(const std::string& v) { systemVersion_ = v; }
    // The device's model name as the system reports it ("iPhone").
    const std::string& model() const { return model_; }

    // Every window's topmost overlay goes through here; the window list is what they walk.
    void registerWindow(const std::shared_ptr<Window>& w);

private:
    Application();
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    std::shared_ptr<Window> ownWindow_;
    ApplicationState state_ = ApplicationState::Active;
    int badge_ = 0;
    std::optional<unsigned> requestedTypes_;
    bool permissionGranted_ = true;
    unsigned grantedTypes_ = 0;
    int remoteRegistrations_ = 0;
    std::optional<unsigned> legacyRemoteTypes_;
    std::vector<LocalNotification> scheduled_, presented_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    std::optional<int> dataNetworkType_ = 5;
    std::vector<std::string> openedURLs_;
    std::string systemVersion_ = "9.3";
    std::string model_ = "iPhone";
};

}  // namespace ui
