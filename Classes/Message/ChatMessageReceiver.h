#pragma once
// The chat screen's receive path, while a chat is open and holds the receive observer. It
// stores each message as the home tab's receiver does, with the chat's own rules:
//   - the conversation id is the message's target id;
//   - a time separator is due when the conversation has no row yet or its last row is more
//     than 300 seconds away; for the open conversation "its last row" is the last row the
//     chat shows, and a saved separator is shown there;
//   - a saved row of the open conversation is handed to the chat, which shows it;
//   - a message of another conversation also writes that conversation's row, so the
//     conversation list never misses it (the open conversation's row is written when the
//     chat is left);
//   - a friend invitation is filed under its sender and writes the conversation row without
//     touching its group name and operation;
//   - then the local notice while chat notices are on, and "newMessageNotification".
// One save per message. The chat owns the receiver and is held weakly: a message that arrives
// after the chat has gone is still stored.
//
// A message belongs to the account signed in when it arrived: it is filed under that account
// whenever its picture comes. Once that account is no longer signed in it is only stored, as
// for a conversation not open here: no chat is handed it and no notice is raised.
//
//   receiver_ = ChatMessageReceiver::create(sendUserUnicode, weakSelf<MessageInfoController>());
//   receiver_->becomeReceiveObserver();       // once the history is shown

#include <memory>
#include <string>
#include <vector>

#include "Classes/Message/ChatMessageReceiverDelegate.h"
#include "Classes/Message/ChatStore.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Messaging/ReceiveMessageObserver.h"

class ChatMessageReceiver : public im::ReceiveMessageObserver,
                            public std::enable_shared_from_this<ChatMessageReceiver> {
public:
    static constexpr double kSeparatorSeconds = 300;

    static std::shared_ptr<ChatMessageReceiver> create(std::string conversationId,
                                                       std::weak_ptr<ChatMessageReceiverDelegate> delegate) {
        return std::make_shared<ChatMessageReceiver>(std::move(conversationId), std::move(delegate));
    }
    ChatMessageReceiver(std::string conversationId, std::weak_ptr<ChatMessageReceiverDelegate> delegate)
        : sendUserUnicode(std::move(conversationId)), delegate_(std::move(delegate)) {}

    // Makes this the messaging client's receive observer (held weakly there).
    void becomeReceiveObserver();
    // Messaging thread: the message goes to the main loop before anything is stored.
    void onReceived(const im::Message& message, int left, const std::shared_ptr<void>& object) override;
    // Main loop: queues the message (tests and onReceived).
    void receive(const im::Message& message);

    // True when a separator is due between the last row and now: more than 300 seconds apart
    // either way.
    static bool separatorDue(fnd::Date last, fnd::Date now);
    // A new time separator of the conversation dated `now` when one is due after the rows a
    // chat shows (oldest first): it shows none, or its last is more than 300 seconds away;
    // else null. Stored by the next save, with the message it introduces.
    static std::shared_ptr<MessageModel> newSeparatorIfDue(ChatStore& chats, const std::string& conversationId,
                                                           const std::vector<std::shared_ptr<MessageModel>>& shown,
                                                           fnd::Date now);
    void publishLocalNotification(const std::string& text);

    // The open conversation; the chat empties it when it is left with its back button.
    std::string sendUserUnicode;

private:
    void handle(ChatStore& chats, const im::Message& message, const std::string& imageBytes);
    std::shared_ptr<MessageModel> writeSeparatorIfDue(ChatStore& chats, const std::string& conversationId,
                                                      bool shownHere, fnd::Date now);
    void writeConversationRow(ChatStore& chats, const MessageModel& row, bool invitation);

    std::weak_ptr<ChatMessageReceiverDelegate> delegate_;
};
