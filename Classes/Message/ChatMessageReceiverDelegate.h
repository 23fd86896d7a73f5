#pragma once
// What the chat receiver asks of the open chat: the rows it shows and where new ones go.
// Every call comes on the main loop.

#include <memory>
#include <vector>

#include "Classes/Message/MessageModel.h"

class ChatMessageReceiverDelegate {
public:
    virtual ~ChatMessageReceiverDelegate() = default;

    // A message is about to be handled, whatever its conversation (the chat sets isSendMsg
    // and clears isSend).
    virtual void receiverWillHandleMessage() {}
    // The rows shown, oldest first; the 300-second rule reads the last one.
    virtual const std::vector<std::shared_ptr<MessageModel>>& shownMessages() const = 0;
    // A saved time separator of the open conversation: append it and insert its table row.
    virtual void insertTimeRow(const std::shared_ptr<MessageModel>& row) = 0;
    // A saved received row of the open conversation, to show (insertRecivedMsgModel:).
    virtual void insertRecivedMsgModel(const std::shared_ptr<MessageModel>& row) = 0;
    // Chat notices on (the chat's `vibration`).
    virtual bool chatNoticesOn() const = 0;
};
