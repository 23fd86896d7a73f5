#pragma once
// The class home tab's receive path. The messaging client hands each message over on its own
// thread; the home tab hops it to the main loop and gives it here, where it is stored in the
// one object-store context: a time separator row when one is due, the chat row, the
// conversation row, a local notice while chat notices are on, and "newMessageNotification".
// Messages are handled one after the other in arrival order; an image message first fetches
// its small picture (without blocking the main loop), and the ones behind it wait.
// Main loop only.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Message/MessageListModel.h"
#include "Classes/Message/MessageModel.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Messaging/Message.h"

class HomeMessageReceiver : public std::enable_shared_from_this<HomeMessageReceiver> {
public:
    static constexpr const char* kNoticeText = "Tovira有一条消息";
    static constexpr const char* kNewMessageNotification = "newMessageNotification";

    static std::shared_ptr<HomeMessageReceiver> create() { return std::make_shared<HomeMessageReceiver>(); }

    // Queues a received message; `vibration` says whether chat notices are on.
    void receive(const im::Message& message, bool vibration);

    // The rows of the conversation, oldest first, into allMessageArr.
    void searchMsgData(const std::string& conversationId);
    // Writes a time separator row when `now` is on another day than `last`, or 2 or more
    // clock minutes later (seconds play no part).
    void compareModelGetTime(fnd::Date last, fnd::Date now, const std::string& conversationId);
    void insertTimeModelWithSenderUnidId(const std::string& conversationId);
    // The separator text of a moment: "HH:mm" in the device's time zone.
    static std::string compareTime(fnd::Date date);
    // Writes (or creates) the conversation row of the chat row and keeps it as msgListModel.
    void searchMessageListModel(const std::shared_ptr<MessageModel>& row);
    // A local notice in one second with the badge `iconCount`, which then goes up by one.
    void publishLocalNotification(const std::string& text);

    // The path of a picture sent by a peer joined to the image host; empty when the path
    // would leave the host or its folders.
    static std::string imageAddress(const std::string& imageHost, const std::string& relativePath);
    // Base64 as the voice kind carries it; characters outside the alphabet are skipped.
    static std::string decodeBase64(const std::string& text);

    std::vector<std::shared_ptr<MessageModel>> allMessageArr;
    std::shared_ptr<MessageListModel> msgListModel;

private:
    struct Pending {
        im::Message message;
        bool vibration = true;
    };
    void pump();
    void handle(const Pending& pending, const std::string& imageBytes);
    void writeTimeSeparatorIfDue(const std::string& conversationId);
    std::shared_ptr<MessageModel> newReceivedRow(const im::Message& message, const std::string& imageBytes);
    bool save();

    std::deque<Pending> queue_;
    bool busy_ = false;
};
