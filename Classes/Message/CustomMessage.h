#pragma once
// Message kind "VK:TxtMsg" of the messaging service.

#include <string>

#include "Classes/Message/ChatMessageContent.h"

class CustomMessage : public ChatMessageContent {
public:
    static std::string getObjectName() { return "VK:TxtMsg"; }
    std::string objectName() const override { return getObjectName(); }
};
