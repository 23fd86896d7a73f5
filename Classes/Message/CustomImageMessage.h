/*
 * A chat message content kind carrying a small and a large image address as text, handed to
 * ChatMessageContent through extraFields under keys equal to the member names.
 */
#pragma once
// Message kind "VK:ImgMsg" of the messaging service.

#include <string>

#include "Classes/Message/ChatMessageContent.h"

class CustomImageMessage : public ChatMessageContent {
public:
    static std::string getObjectName() { return "VK:ImgMsg"; }
    std::string objectName() const override { return getObjectName(); }

    std::string imageUriSmall;
    std::string imageUriLarge;

protected:
    FieldList extraFields() override { return {{"imageUriSmall", &imageUriSmall}, {"imageUriLarge", &imageUriLarge}}; }
};
