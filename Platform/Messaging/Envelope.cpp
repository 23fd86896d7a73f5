#include "Platform/Messaging/Envelope.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"

namespace im {

namespace {

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// A number that does not fit (1e300 from a peer) is clamped, never converted as is.
int64_t integerOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    return fnd::json::integer(*it);
}

}  // namespace

std::string Envelope::serialize() const {
    nlohmann::json object = {
        {"objectName", objectName},
        {"senderUserId", senderUserId},
        {"targetId", targetId},
        {"conversationType", conversationType},
        {"sentTime", sentTime},
        {"messageId", messageId},
    };
    // Content that is itself JSON travels as an object; anything else as its text.
    auto parsed = fnd::json::parse(content);
    object["content"] = parsed ? std::move(*parsed) : nlohmann::json(content);
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Envelope> Envelope::parse(const std::string& payload) {
    auto parsed = fnd::json::parseObject(payload);
    if (!parsed) return std::nullopt;
    const nlohmann::json& object = *parsed;
    auto name = object.find("objectName");
    if (name == object.end() || !name->is_string()) return std::nullopt;

    Envelope envelope;
    envelope.objectName = name->get<std::string>();
    auto content = object.find("content");
    if (content != object.end() && !content->is_null())
        envelope.content = content->is_string() ? content->get<std::string>() : content->dump();
    envelope.senderUserId = textOf(object, "senderUserId");
    envelope.targetId = textOf(object, "targetId");
    envelope.conversationType = static_cast<int>(integerOf(object, "conversationType"));
    envelope.sentTime = integerOf(object, "sentTime");
    envelope.messageId = textOf(object, "messageId");
    return envelope;
}

}  // namespace im
