#pragma once
// The shared part of the app's four message kinds: flat JSON objects of text fields, the
// JSON key of each field being its name. Text, image, voice and friend invitation add their
// own fields to the seven below.

#include <string>
#include <utility>
#include <vector>

#include "Platform/Messaging/MessageContent.h"

class ChatMessageContent : public im::MessageContent {
public:
    std::string content;
    std::string extra;
    std::string titlename;
    std::string userNickname;
    std::string userImgSmall;
    std::string userImgNormal;
    std::string userImgLarge;

    // The JSON object of every field (unset ones as ""). A field that cannot be written as
    // JSON (bytes that are not UTF-8) throws std::runtime_error, the one place the app throws.
    std::string encode() const override;
    // Fills the fields from a JSON object; anything else keeps the bytes in rawJSONData and
    // leaves every field empty. A missing key leaves its field empty; a number becomes its
    // decimal text.
    void decode(const std::string& data) override;

protected:
    using FieldList = std::vector<std::pair<const char*, std::string*>>;
    // The kind's fields beyond the seven shared ones.
    virtual FieldList extraFields() { return {}; }

private:
    FieldList allFields();
};
