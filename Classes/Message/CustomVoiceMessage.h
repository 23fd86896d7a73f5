/*
 * A chat message content kind carrying a voice address and a duration, both as text, handed to
 * ChatMessageContent through extraFields under keys equal to the member names.
 */
#pragma once
// Message kind "VK:VcMsg" of the messaging service.

#include <string>

#include "Classes/Message/ChatMessageContent.h"

class CustomVoiceMessage : public ChatMessageContent {
public:
    static std::string getObjectName() { return "VK:VcMsg"; }
    std::string objectName() const override { return getObjectName(); }

    std::string voiceUrl;
    std::string duration;

protected:
    FieldList extraFields() override { return {{"voiceUrl", &voiceUrl}, {"duration", &duration}}; }
};
