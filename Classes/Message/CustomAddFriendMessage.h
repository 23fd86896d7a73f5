/*
 * A chat message content kind that adds one text field, operation, to ChatMessageContent's fields
 * through extraFields, under the key "operation".
 */
#pragma once
// Message kind "VK:FriendInvationMsg" of the messaging service.

#include <string>

#include "Classes/Message/ChatMessageContent.h"

class CustomAddFriendMessage : public ChatMessageContent {
public:
    static std::string getObjectName() { return "VK:FriendInvationMsg"; }
    std::string objectName() const override { return getObjectName(); }

    std::string operation;

protected:
    FieldList extraFields() override { return {{"operation", &operation}}; }
};
