/*
 * Raises the chat's local notice, posts the new-message notification and reads the stored default
 * that decides whether chat notices are on.
 */
#include "Classes/Message/ChatNotice.h"

#include "Classes/AppShell/DataManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"

void ChatNotice::publishLocalNotification(const std::string& text) {
    auto& dataManager = DataManager::sharedManager();
    ui::LocalNotification notice;
    notice.fireDate = fnd::RunLoop::main().now() + 1;
    notice.soundName = "default";
    notice.alertBody = text;
    // The badge shows the count before the increment. For example, with `iconCount` 0 the notice
    // shows 0 and leaves `iconCount` at 1.
    notice.applicationIconBadgeNumber = dataManager.iconCount;
    notice.userInfo = {{"key", "name"}};
    dataManager.iconCount += 1;
    ui::Application::shared().scheduleLocalNotification(notice);
}

void ChatNotice::postNewMessage() { fnd::NotificationCenter::defaultCenter().post(kNewMessageNotification); }

bool ChatNotice::noticesOnByDefault() { return fnd::UserDefaults::standard().integerForKey("vibration") != 1; }
