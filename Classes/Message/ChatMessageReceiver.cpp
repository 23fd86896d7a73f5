/*
 * Carries a received message from the messaging thread to the main loop, then through the shared
 * incoming queue, to `handle`. `handle` stores the message and tells the open chat. The queue's
 * callback holds the receiver and the `ChatStore` of the account signed in when the message was
 * queued. `handle` then writes a separator if one is due, the message row and the conversation
 * row, and saves once. After that it updates the chat, the notice and the new-message
 * notification. The delegate is held weakly and is used only while the queued store's account is
 * still signed in.
 */
#include "Classes/Message/ChatMessageReceiver.h"

#include <cmath>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/ChatNotice.h"
#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/IncomingMessageQueue.h"
#include "Classes/Message/ReceivedMessageRow.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Messaging/Client.h"

void ChatMessageReceiver::becomeReceiveObserver() { im::Client::shared().setReceiveMessageObserver(shared_from_this()); }

void ChatMessageReceiver::onReceived(const im::Message& message, int, const std::shared_ptr<void>&) {
    // Held until stored: a message that arrived is kept even when the chat leaves meanwhile.
    auto& loop = fnd::RunLoop::main();
    // `self` is a strong reference, so the receiver outlives the chat that owns it until the
    // posted block has run.
    loop.post([self = shared_from_this(), message, work = loop.beginWork()] { self->receive(message); });
}

void ChatMessageReceiver::receive(const im::Message& message) {
    // The store is chosen now, not when the queue calls back. A message whose picture comes after
    // a sign-out is still filed under the account that received it.
    IncomingMessageQueue::shared()->push(
        message, [self = shared_from_this(), chats = ChatStore::current()](const im::Message& received,
                                                                            const std::string& imageBytes) mutable {
            self->handle(chats, received, imageBytes);
        });
}

bool ChatMessageReceiver::separatorDue(fnd::Date last, fnd::Date now) {
    // `fabs` makes the rule work both ways: a last row dated 400 seconds after now is also due.
    // Rows exactly 300 seconds apart are not.
    return std::fabs(now.timeIntervalSince(last)) > kSeparatorSeconds;
}

void ChatMessageReceiver::publishLocalNotification(const std::string& text) {
    ChatNotice::publishLocalNotification(text);
}

void ChatMessageReceiver::handle(ChatStore& chats, const im::Message& message, const std::string& imageBytes) {
    // Compares the queued store's owner key with the one signed in now to see whether the account
    // changed while the message waited. If it did, the delegate is set to null and not used.
    const bool stillSignedIn = chats.ownerKey() == ChatStore::currentOwnerKey();
    auto delegate = stillSignedIn ? delegate_.lock() : nullptr;
    auto& dataManager = DataManager::sharedManager();
    if (delegate) delegate->receiverWillHandleMessage();
    if (message.conversationType == im::ConversationType::System && stillSignedIn)
        dataManager.isFriendListReload = true;

    // An empty `sendUserUnicode` (the chat left with its back button) means no conversation is
    // open here, even while the delegate is still alive.
    const bool openHere = delegate && !sendUserUnicode.empty() && message.targetId == sendUserUnicode;
    // The separator and the message share the moment of receipt (rows of one moment read back
    // in the order they were written).
    const fnd::Date receivedAt = fnd::Date::now();
    auto separator = writeSeparatorIfDue(chats, message.targetId, openHere, receivedAt);

    std::shared_ptr<MessageModel> row;
    const bool invitation = std::dynamic_pointer_cast<CustomAddFriendMessage>(message.content) != nullptr;
    // A private invitation takes this branch. A group invitation, and any System or other
    // conversation type, stores no message row; only a separator, if one was due, is written.
    if (message.conversationType == im::ConversationType::Private && invitation) {
        row = ReceivedMessageRow::make(chats, message, message.senderUserId, imageBytes, receivedAt);
        if (row) writeConversationRow(chats, *row, true);
        if (stillSignedIn) dataManager.isFriendListReload = true;
    } else if (message.conversationType == im::ConversationType::Private ||
               (message.conversationType == im::ConversationType::Group && !invitation)) {
        row = ReceivedMessageRow::make(chats, message, message.targetId, imageBytes, receivedAt);
        // A null row from `ReceivedMessageRow::make` writes no conversation row. Unlike the
        // invitation branch, this one skips the open conversation's row.
        if (row && !openHere) writeConversationRow(chats, *row, false);
    }

    // The chat is told only after `save` reports success, so it never shows a row that was rolled
    // back. A save deferred for a busy file still counts as success. Invitations are never handed
    // to the chat.
    if (chats.save() && delegate) {
        if (separator && openHere) delegate->insertTimeRow(separator);
        if (row && openHere && !invitation) delegate->insertRecivedMsgModel(row);
    }

    // With no chat, the user default decides. The notice also needs the receiving account to be
    // signed in still. The new-message notification is posted whatever the outcome.
    bool noticesOn = delegate ? delegate->chatNoticesOn() : ChatNotice::noticesOnByDefault();
    if (noticesOn && stillSignedIn) publishLocalNotification(ChatNotice::kText);
    ChatNotice::postNewMessage();
}

std::shared_ptr<MessageModel> ChatMessageReceiver::newSeparatorIfDue(
    ChatStore& chats, const std::string& conversationId, const std::vector<std::shared_ptr<MessageModel>>& shown,
    fnd::Date now) {
    // A null last entry in `shown` is treated like an empty list, so a separator is made.
    if (!shown.empty() && shown.back() && !separatorDue(shown.back()->textDate(), now)) return nullptr;
    return chats.newTimeSeparator(conversationId, now);
}

std::shared_ptr<MessageModel> ChatMessageReceiver::writeSeparatorIfDue(ChatStore& chats,
                                                                       const std::string& conversationId,
                                                                       bool shownHere, fnd::Date now) {
    // `shownHere` comes from `openHere`, which needs the delegate `handle` holds, so this lock
    // returns that same live chat.
    if (shownHere) return newSeparatorIfDue(chats, conversationId, delegate_.lock()->shownMessages(), now);
    auto stored = chats.lastMessageOfConversation(conversationId);
    // Otherwise the store's last row of the conversation decides; a conversation with no row yet
    // gets a separator.
    if (stored && !separatorDue(stored->textDate(), now)) return nullptr;
    return chats.newTimeSeparator(conversationId, now);
}

void ChatMessageReceiver::writeConversationRow(ChatStore& chats, const MessageModel& row, bool invitation) {
    // The conversation row is looked up by the message row's `extra` and made when missing. A null
    // result (no store context) writes nothing.
    auto conversation = chats.conversationForWriting(row.extra());
    if (!conversation) return;
    conversation->setHeadImageStr(row.userImgSmall());
    conversation->setFriendName(row.userNickname());
    if (!invitation) {
        conversation->setGGroupName(row.groupName());
        conversation->setOperation(row.operation());
    }
    conversation->setTextStr(row.content());
    conversation->setMsgDate(row.textDate());
    conversation->setMessageType(row.messageType());
    conversation->setClassify(row.classify());
    // `isRead` is the text "no" here, not a number.
    conversation->setIsRead("no");
}
