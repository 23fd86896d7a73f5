#pragma once
// What both receivers do after storing a message: the local notice of a chat message while
// chat notices are on, and "newMessageNotification" for the conversation list.

#include <string>

class ChatNotice {
public:
    static constexpr const char* kText = "Tovira有一条消息";
    static constexpr const char* kNewMessageNotification = "newMessageNotification";

    // A local notice in one second with the badge DataManager::iconCount, which then goes up
    // by one. It fires once (a chat notice is not repeated every week).
    static void publishLocalNotification(const std::string& text);
    // "newMessageNotification", object nil, no user info.
    static void postNewMessage();
    // Chat notices are on unless the user default "vibration" holds 1.
    static bool noticesOnByDefault();
};
