#pragma once
// A content whose object name no registered kind claims: its name and raw JSON are kept.

#include "Platform/Messaging/MessageContent.h"

namespace im {

class UnknownMessageContent : public MessageContent {
public:
    explicit UnknownMessageContent(std::string objectName) : objectName_(std::move(objectName)) {}

    std::string objectName() const override { return objectName_; }
    std::string encode() const override { return rawJSONData; }
    void decode(const std::string& data) override { rawJSONData = data; }

private:
    std::string objectName_;
};

}  // namespace im
