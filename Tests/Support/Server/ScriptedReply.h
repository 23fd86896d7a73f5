#pragma once
// What the stand-in API server answers to one request: a status and a body, possibly late,
// or a connection that drops in the middle of the reply.

#include <string>

#include <nlohmann/json.hpp>

namespace support {

class ScriptedReply {
public:
    ScriptedReply() = default;  // 200 with "{}"

    static ScriptedReply json(const nlohmann::json& body, int status = 200);
    static ScriptedReply text(std::string body, std::string contentType = "text/plain; charset=utf-8",
                              int status = 200);
    static ScriptedReply status(int status);  // empty body
    // The connection closes after the first bytes of the reply.
    static ScriptedReply dropConnection();

    // Answers only after `seconds` (real time).
    ScriptedReply& delayed(double seconds) {
        delaySeconds = seconds;
        return *this;
    }

    // A body already compressed by the test, sent as it is under this Content-Encoding.
    ScriptedReply& encoded(std::string encoding) {
        contentEncoding = std::move(encoding);
        return *this;
    }

    int statusCode = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    std::string contentEncoding;  // empty: none
    double delaySeconds = 0;
    bool drop = false;
};

inline ScriptedReply ScriptedReply::json(const nlohmann::json& body, int status) {
    ScriptedReply reply;
    reply.body = body.dump();
    reply.statusCode = status;
    return reply;
}

inline ScriptedReply ScriptedReply::text(std::string body, std::string contentType, int status) {
    ScriptedReply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    reply.statusCode = status;
    return reply;
}

inline ScriptedReply ScriptedReply::status(int status) {
    return text("", "text/plain", status);
}

inline ScriptedReply ScriptedReply::dropConnection() {
    ScriptedReply reply;
    reply.drop = true;
    return reply;
}

}  // namespace support
