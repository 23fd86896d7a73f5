#include "Classes/Message/HomeMessageReceiver.h"

#include <cstdio>

#include "Classes/AppShell/DataManager.h"
#include "Classes/Message/CustomAddFriendMessage.h"
#include "Classes/Message/CustomImageMessage.h"
#include "Classes/Message/CustomMessage.h"
#include "Classes/Message/CustomVoiceMessage.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Store/Key.h"
#include "Platform/Store/StoreError.h"
#include "Platform/UI/Application.h"

namespace {

std::string ownerKey() { return fnd::UserDefaults::standard().stringForKey("aUsername"); }

std::string conversationIdOf(const im::Message& message) {
    return message.conversationType == im::ConversationType::Private ? message.senderUserId : message.targetId;
}

// "yyyy-MM-dd" and "HH:mm:ss" of a moment in the device's time zone.
std::pair<std::string, std::string> dateAndTime(fnd::Date date) {
    auto parts = fnd::text::split(fnd::DateFormatter::format(date, "yyyy-MM-dd HH:mm:ss"), " ");
    if (parts.size() != 2) return {};
    return {parts[0], parts[1]};
}

int minutesOfDay(const std::string& time) {
    auto parts = fnd::text::split(time, ":");
    if (parts.size() < 2) return 0;
    return std::atoi(parts[0].c_str()) * 60 + std::atoi(parts[1].c_str());
}

}  // namespace

void HomeMessageReceiver::receive(const im::Message& message, bool vibration) {
    queue_.push_back({message, vibration});
    pump();
}

void HomeMessageReceiver::pump() {
    while (!busy_ && !queue_.empty()) {
        Pending pending = queue_.front();
        queue_.pop_front();
        auto image = std::dynamic_pointer_cast<CustomImageMessage>(pending.message.content);
        bool storesImage = image && (pending.message.conversationType == im::ConversationType::Private ||
                                     pending.message.conversationType == im::ConversationType::Group);
        std::string address =
            storesImage ? imageAddress(DataManager::sharedManager().imgURL, image->imageUriSmall) : std::string();
        if (address.empty()) {
            handle(pending, {});
            continue;
        }
        busy_ = true;
        net::HttpClient::shared().get(address, {}, [weak = weak_from_this(), pending](const net::Result& result) {
            auto self = weak.lock();
            if (!self) return;
            self->busy_ = false;
            bool ok = result.ok() && result.response.status == 200;
            self->handle(pending, ok ? result.response.body : std::string());
            self->pump();
        });
    }
}

void HomeMessageReceiver::handle(const Pending& pending, const std::string& imageBytes) {
    const im::Message& message = pending.message;
    auto& dataManager = DataManager::sharedManager();

    writeTimeSeparatorIfDue(conversationIdOf(message));

    const auto& content = message.content;
    if (message.conversationType == im::ConversationType::System) {
        dataManager.isFriendListReload = true;
    } else if (message.conversationType == im::ConversationType::Private) {
        if (auto row = newReceivedRow(message, imageBytes)) {
            if (std::dynamic_pointer_cast<CustomAddFriendMessage>(content)) {
                searchMessageListModel(row);  // its save stores the row too
                dataManager.isFriendListReload = true;
            } else {
                save();
                searchMessageListModel(row);
            }
        }
    } else if (message.conversationType == im::ConversationType::Group) {
        if (!std::dynamic_pointer_cast<CustomAddFriendMessage>(content)) {
            if (auto row = newReceivedRow(message, imageBytes)) {
                save();
                searchMessageListModel(row);
            }
        }
    }

    if (pending.vibration) publishLocalNotification(kNoticeText);
    fnd::NotificationCenter::defaultCenter().post(kNewMessageNotification);
}

void HomeMessageReceiver::writeTimeSeparatorIfDue(const std::string& conversationId) {
    searchMsgData(conversationId);
    if (allMessageArr.empty())
        insertTimeModelWithSenderUnidId(conversationId);
    else
        compareModelGetTime(allMessageArr.back()->textDate(), fnd::Date::now(), conversationId);
}

std::shared_ptr<MessageModel> HomeMessageReceiver::newReceivedRow(const im::Message& message,
                                                                  const std::string& imageBytes) {
    auto context = DataManager::sharedManager().context;
    if (!context) return nullptr;
    const auto& content = message.content;
    auto common = std::dynamic_pointer_cast<ChatMessageContent>(content);
    if (!common) return nullptr;

    auto row = context->insertNewObject<MessageModel>(MessageModel::kEntityName);
    if (auto text = std::dynamic_pointer_cast<CustomMessage>(content)) {
        row->setMessageType("0");
        row->setContent(text->content);
    } else if (auto image = std::dynamic_pointer_cast<CustomImageMessage>(content)) {
        row->setMessageType("1");
        row->setImageSmallUri(image->imageUriSmall);
        row->setImageUri(image->imageUriLarge);
        if (!imageBytes.empty()) row->setImageData(store::Blob(imageBytes.begin(), imageBytes.end()));
    } else if (auto voice = std::dynamic_pointer_cast<CustomVoiceMessage>(content)) {
        row->setMessageType("2");
        auto audio = decodeBase64(voice->content);
        row->setVoiceData(store::Blob(audio.begin(), audio.end()));
        row->setImVoiceUrl(voice->voiceUrl);
        row->setDuration(std::atoll(voice->duration.c_str()));
        row->setIsRead(0);
    } else if (auto invitation = std::dynamic_pointer_cast<CustomAddFriendMessage>(content)) {
        row->setMessageType("0");
        row->setContent(invitation->content);
        row->setOperation(invitation->operation);
    }
    row->setIsSendOrGet("get");
    row->setTextDate(fnd::Date::now());
    row->setMyTimeNumb(ownerKey());
    row->setUserNickname(common->userNickname);
    row->setUserImgSmall(common->userImgSmall);
    row->setUserImgNormal(common->userImgNormal);
    row->setUserImgLarge(common->userImgLarge);
    if (message.conversationType == im::ConversationType::Group) {
        row->setClassify("1");
        row->setExtra(message.targetId);
        row->setGroupName(common->titlename);
    } else {
        row->setClassify("0");
        row->setExtra(message.senderUserId);
    }
    return row;
}

void HomeMessageReceiver::searchMsgData(const std::string& conversationId) {
    allMessageArr.clear();
    auto context = DataManager::sharedManager().context;
    if (!context) return;
    using store::Key;
    try {
        allMessageArr = context->fetch<MessageModel>(
            {MessageModel::kEntityName, Key("extra") == conversationId && Key("myTimeNumb") == ownerKey(),
             {{"textDate", true}}});
    } catch (const store::StoreError& error) {
        std::fprintf(stderr, "chat rows not read: %s\n", error.what());
    }
}

void HomeMessageReceiver::compareModelGetTime(fnd::Date last, fnd::Date now, const std::string& conversationId) {
    auto [lastDay, lastTime] = dateAndTime(last);
    auto [nowDay, nowTime] = dateAndTime(now);
    if (lastDay != nowDay || minutesOfDay(nowTime) - minutesOfDay(lastTime) > 1)
        insertTimeModelWithSenderUnidId(conversationId);
}

void HomeMessageReceiver::insertTimeModelWithSenderUnidId(const std::string& conversationId) {
    auto context = DataManager::sharedManager().context;
    if (!context) return;
    auto now = fnd::Date::now();
    auto row = context->insertNewObject<MessageModel>(MessageModel::kEntityName);
    row->setMessageType("time");
    row->setTextDate(now);
    row->setTextDateStr(compareTime(now));
    row->setExtra(conversationId);
    row->setMyTimeNumb(ownerKey());
    save();
}

std::string HomeMessageReceiver::compareTime(fnd::Date date) {
    auto parts = fnd::text::split(dateAndTime(date).second, ":");
    if (parts.size() < 2) return {};
    return parts[0] + ":" + parts[1];
}

void HomeMessageReceiver::searchMessageListModel(const std::shared_ptr<MessageModel>& row) {
    auto context = DataManager::sharedManager().context;
    if (!context) return;
    using store::Key;
    std::shared_ptr<MessageListModel> conversation;
    try {
        auto found = context->fetch<MessageListModel>(
            {MessageListModel::kEntityName, Key("aUnicode") == row->extra() && Key("myTimeNum") == ownerKey(), {}, 1});
        if (!found.empty()) conversation = found.front();
    } catch (const store::StoreError& error) {
        std::fprintf(stderr, "conversation row not read: %s\n", error.what());
    }
    if (!conversation) conversation = context->insertNewObject<MessageListModel>(MessageListModel::kEntityName);
    conversation->setHeadImageStr(row->userImgSmall());
    conversation->setFriendName(row->userNickname());
    conversation->setGGroupName(row->groupName());
    conversation->setAUnicode(row->extra());
    conversation->setTextStr(row->content());
    conversation->setMsgDate(row->textDate());
    conversation->setMessageType(row->messageType());
    conversation->setClassify(row->classify());
    conversation->setMyTimeNum(ownerKey());
    conversation->setIsRead("no");
    conversation->setOperation(row->operation());
    save();
    msgListModel = conversation;
}

void HomeMessageReceiver::publishLocalNotification(const std::string& text) {
    auto& dataManager = DataManager::sharedManager();
    ui::LocalNotification notice;
    notice.fireDate = fnd::RunLoop::main().now() + 1;
    notice.soundName = "default";
    notice.alertBody = text;
    notice.applicationIconBadgeNumber = dataManager.iconCount;
    notice.userInfo = {{"key", "name"}};
    dataManager.iconCount += 1;
    // Fires once: a chat notice is not repeated every week.
    ui::Application::shared().scheduleLocalNotification(notice);
}

bool HomeMessageReceiver::save() {
    auto context = DataManager::sharedManager().context;
    if (!context) return false;
    try {
        context->save();
        return true;
    } catch (const store::StoreError& error) {
        std::fprintf(stderr, "received message not saved: %s\n", error.what());
        context->rollback();
        return false;
    }
}

std::string HomeMessageReceiver::imageAddress(const std::string& imageHost, const std::string& relativePath) {
    return DataManager::imageAddress(imageHost, relativePath);
}

std::string HomeMessageReceiver::decodeBase64(const std::string& text) {
    auto valueOf = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        int value = valueOf(c);
        if (value < 0) continue;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}
