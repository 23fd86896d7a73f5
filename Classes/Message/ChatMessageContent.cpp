/*
 * Turns a message's text fields into one flat JSON object and back. `allFields` is the single list
 * of key and field-pointer pairs that both `encode` and `decode` walk. A kind that adds fields
 * through `extraFields` therefore has them written and read with no other change.
 */
#include "Classes/Message/ChatMessageContent.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

ChatMessageContent::FieldList ChatMessageContent::allFields() {
    FieldList fields = {{"content", &content},           {"extra", &extra},
                        {"titlename", &titlename},       {"userNickname", &userNickname},
                        {"userImgSmall", &userImgSmall}, {"userImgNormal", &userImgNormal},
                        {"userImgLarge", &userImgLarge}};
    for (auto& field : extraFields()) fields.push_back(field);
    return fields;
}

std::string ChatMessageContent::encode() const {
    nlohmann::json object = nlohmann::json::object();
    // `allFields` is non-const because it hands out writable pointers; `encode` only reads through
    // them, so the cast leaves the object unchanged.
    for (auto& [key, value] : const_cast<ChatMessageContent*>(this)->allFields()) object[key] = *value;
    try {
        return object.dump();
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(std::string("Failed at conversing CustomMessage instance to JSON data: "
                                             "please check encode method (") + error.what() + ")");
    }
}

void ChatMessageContent::decode(const std::string& data) {
    // Empty input changes nothing: the fields keep their values and `rawJSONData` is not touched.
    if (data.empty()) return;
    auto parsed = fnd::json::parseObject(data);
    if (!parsed) {
        rawJSONData = data;
        return;
    }
    for (auto& [key, value] : allFields()) {
        auto found = parsed->find(key);
        if (found != parsed->end()) *value = fnd::json::text(*found);
    }
}
