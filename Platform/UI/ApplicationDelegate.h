/*
 * Declares the callbacks the application sends the app: launching, each life-cycle step, the
 * notification-permission answer, remote-notification registration and delivered notifications.
 * Each method has an empty default body, so a delegate overrides only what it needs.
 */
#pragma once
// What the application tells the app about its life.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Platform/UI/LocalNotification.h"

namespace ui {

class Application;

namespace NotificationType {
// Bit flags meant to be or-ed: Badge|Sound|Alert is 7, and None (0) is what a refused permission
// reports.
constexpr unsigned None = 0, Badge = 1, Sound = 2, Alert = 4;
}

using LaunchOptions = std::map<std::string, std::string>;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The value returned here becomes the result of Application::launch; didBecomeActive is sent
    // afterwards either way.
    virtual bool didFinishLaunching(Application&, const LaunchOptions&) { return true; }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}
    virtual void didRegisterUserNotificationSettings(Application&, unsigned /*types*/) {}
    // The token as the phone gives it: raw bytes.
    virtual void didRegisterForRemoteNotifications(Application&, const std::vector<uint8_t>& /*deviceToken*/) {}
    virtual void didFailToRegisterForRemoteNotifications(Application&, const std::string& /*error*/) {}
    virtual void didReceiveRemoteNotification(Application&, const std::map<std::string, std::string>&) {}
    virtual void didReceiveLocalNotification(Application&, const LocalNotification&) {}
};

}  // namespace ui
