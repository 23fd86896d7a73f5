/*
 * receive() only queues the message; the queue later calls handle() with the picture bytes.
 * handle() writes a separator row when one is due and the chat row for private and group messages.
 * It then updates the conversation row through searchMessageListModel, saves once and posts the
 * notices. The store is fixed when the message arrives, while stillSignedIn is judged when it is
 * handled.
 */
#include "Classes/Message/HomeMessageReceiver.h"

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/IncomingMessageQueue.h"
#include "Classes/Message/ReceivedMessageRow.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Text.h"

namespace {

std::string conversationIdOf(const im::Message& message) {
    // This is the same rule as the queue's lineOf, so separators and rows are filed under the
    // conversation the queue ordered them by.
    return message.conversationType == im::ConversationType::Private ? message.senderUserId : message.targetId;
}

// "yyyy-MM-dd" and "HH:mm:ss" of a moment in the device's time zone.
std::pair<std::string, std::string> dayAndTime(fnd::Date date) {
    // Text of any other shape gives two empty strings: the days then compare equal and
    // minutesOfDay returns 0.
    auto parts = fnd::text::split(fnd::DateFormatter::format(date, "yyyy-MM-dd HH:mm:ss"), " ");
    if (parts.size() != 2) return {};
    return {parts[0], parts[1]};
}

int64_t minutesOfDay(const std::string& time) {
    auto parts = fnd::text::split(time, ":");
    if (parts.size() < 2) return 0;
    // "14:07:59" gives 847; the seconds are ignored.
    return fnd::text::integerValue(parts[0]) * 60 + fnd::text::integerValue(parts[1]);
}

}  // namespace

void HomeMessageReceiver::receive(const im::Message& message, bool vibration) {
    IncomingMessageQueue::shared()->push(
        message, [self = shared_from_this(), vibration, chats = ChatStore::current()](
                     const im::Message& received, const std::string& imageBytes) mutable {
            self->handle(chats, received, vibration, imageBytes);
        });
}

void HomeMessageReceiver::handle(ChatStore& chats, const im::Message& message, bool vibration,
                                 const std::string& imageBytes) {
    auto& dataManager = DataManager::sharedManager();
    // The store captured at arrival is compared with the store current now, so a sign-out in the
    // meantime makes this false.
    const bool stillSignedIn = chats.ownerKey() == ChatStore::currentOwnerKey();
    const std::string conversationId = conversationIdOf(message);
    // The separator and the message share the moment of receipt (rows of one moment read back
    // in the order they were written).
    const fnd::Date receivedAt = fnd::Date::now();

    // The time separator, for every message whatever its kind.
    if (auto last = chats.lastMessageOfConversation(conversationId))
        compareModelGetTime(chats, last->textDate(), receivedAt, conversationId);
    else
        insertTimeModelWithSenderUnidId(chats, conversationId, receivedAt);

    const auto& content = message.content;
    // Invitations are recognised by their content type alone.
    const bool invitation = std::dynamic_pointer_cast<CustomAddFriendMessage>(content) != nullptr;
    if (message.conversationType == im::ConversationType::System) {
        // A system message stores no row; it only flags the friend list for reloading.
        if (stillSignedIn) dataManager.isFriendListReload = true;
    } else if (message.conversationType == im::ConversationType::Private ||
               (message.conversationType == im::ConversationType::Group && !invitation)) {
        // When make returns nothing, the conversation row and msgListModel stay as they were.
        if (auto row = ReceivedMessageRow::make(chats, message, conversationId, imageBytes, receivedAt)) {
            searchMessageListModel(chats, row);
            if (invitation && stillSignedIn) dataManager.isFriendListReload = true;
        }
    }
    // One save for the separator, the chat row and the conversation row; a failure is only
    // logged, as the receiver has no one to tell.
    chats.save();

    // The notice needs both chat notices on and the same account still signed in; the new-message
    // post goes out either way.
    if (vibration && stillSignedIn) publishLocalNotification(kNoticeText);
    ChatNotice::postNewMessage();
}

void HomeMessageReceiver::searchMsgData(const std::string& conversationId) {
    allMessageArr = ChatStore::current().messagesOfConversation(conversationId);
}

bool HomeMessageReceiver::minuteRuleDue(fnd::Date last, fnd::Date now) {
    auto [lastDay, lastTime] = dayAndTime(last);
    auto [nowDay, nowTime] = dayAndTime(now);
    // Examples: 10:05:59 then 10:07:00 gives 2, so a separator is due. 10:05:00 then 10:06:59
    // gives 1, so none is due. Any change of day is due, and a clock moved back on the same day
    // gives no separator.
    return lastDay != nowDay || minutesOfDay(nowTime) - minutesOfDay(lastTime) > 1;
}

void HomeMessageReceiver::compareModelGetTime(ChatStore& chats, fnd::Date last, fnd::Date now,
                                              const std::string& conversationId) {
    if (minuteRuleDue(last, now)) insertTimeModelWithSenderUnidId(chats, conversationId, now);
}

void HomeMessageReceiver::insertTimeModelWithSenderUnidId(ChatStore& chats, const std::string& conversationId,
                                                          fnd::Date moment) {
    chats.newTimeSeparator(conversationId, moment);
}

void HomeMessageReceiver::searchMessageListModel(ChatStore& chats, const std::shared_ptr<MessageModel>& row) {
    // The conversation is looked up by the row's extra; with none found, nothing is written and
    // msgListModel is kept.
    auto conversation = chats.conversationForWriting(row->extra());
    if (!conversation) return;
    conversation->setHeadImageStr(row->userImgSmall());
    conversation->setFriendName(row->userNickname());
    conversation->setGGroupName(row->groupName());
    conversation->setTextStr(row->content());
    conversation->setMsgDate(row->textDate());
    conversation->setMessageType(row->messageType());
    conversation->setClassify(row->classify());
    // isRead is stored as the string "no", not as a flag.
    conversation->setIsRead("no");
    conversation->setOperation(row->operation());
    msgListModel = conversation;
}
