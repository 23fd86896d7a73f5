#pragma once
// The class home tab's receive path. The messaging client hands each message over on its own
// thread; the home tab hops it to the main loop and gives it here, where it is stored in the
// one object-store context: a time separator row when one is due, the chat row and the
// conversation row, all in one save; then a local notice while chat notices are on, and
// "newMessageNotification". Messages are handled one after the other in arrival order, in the
// app's one queue that the chat screen's receiver shares (an image message first fetches its
// small picture). Main loop only.
//
// A message belongs to the account signed in when it arrived: it is filed under that account
// whenever its picture comes, even after a sign-out or another account's sign-in. Once that
// account is no longer signed in, it is only stored (no notice, no reload flag).
//
// A message costs the same however long the conversation is: the last row's date comes from
// the newest row alone, through the chat rows' index.

#include <memory>
#include <string>
#include <vector>

#include "Classes/Message/ChatNotice.h"
#include "Classes/Message/ChatStore.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Messaging/Message.h"

class HomeMessageReceiver : public std::enable_shared_from_this<HomeMessageReceiver> {
public:
    static constexpr const char* kNoticeText = ChatNotice::kText;
    static constexpr const char* kNewMessageNotification = ChatNotice::kNewMessageNotification;

    static std::shared_ptr<HomeMessageReceiver> create() { return std::make_shared<HomeMessageReceiver>(); }

    // Queues a received message; `vibration` says whether chat notices are on.
    void receive(const im::Message& message, bool vibration);

    // The rows of the conversation, oldest first, into allMessageArr (the receive path itself
    // reads only the newest row).
    void searchMsgData(const std::string& conversationId);
    // Writes a time separator row when `now` is on another day than `last`, or 2 or more
    // clock minutes later (seconds play no part).
    void compareModelGetTime(ChatStore& chats, fnd::Date last, fnd::Date now, const std::string& conversationId);
    // A time separator row dated `moment` under the conversation, stored by the message's save.
    void insertTimeModelWithSenderUnidId(ChatStore& chats, const std::string& conversationId, fnd::Date moment);
    // The separator text of a moment: "HH:mm" in the device's time zone.
    static std::string compareTime(fnd::Date date) { return ChatStore::timeSeparatorText(date); }
    // Writes (or creates) the conversation row of the chat row and keeps it as msgListModel;
    // stored by the message's save.
    void searchMessageListModel(ChatStore& chats, const std::shared_ptr<MessageModel>& row);
    // A local notice in one second with the badge `iconCount`, which then goes up by one.
    void publishLocalNotification(const std::string& text) { ChatNotice::publishLocalNotification(text); }

    // True when the minute rule asks for a separator between the two moments.
    static bool minuteRuleDue(fnd::Date last, fnd::Date now);

    std::vector<std::shared_ptr<MessageModel>> allMessageArr;
    std::shared_ptr<MessageListModel> msgListModel;

private:
    void handle(ChatStore& chats, const im::Message& message, bool vibration, const std::string& imageBytes);
};
