/*
 * Turns an HTTP result into a JSON object: the completion checks, in this order, for a transport
 * failure, a status outside 200–299, and a body that is not a JSON object, and hands the first one
 * found to `failure`.
 */
#include "Platform/Net/JsonReply.h"

#include "Platform/Foundation/Json.h"

namespace net {

std::optional<nlohmann::json> parseJsonObject(std::string_view body) {
    return fnd::json::parseObject(body);
}

HttpClient::Completion jsonCompletion(std::function<void(const nlohmann::json&)> success,
                                      std::function<void(const Error&)> failure) {
    return [success = std::move(success), failure = std::move(failure)](const Result& result) {
        // Does nothing when no failure handler was given, so each early return just ends the
        // completion.
        auto fail = [&](const Error& error) {
            if (failure) failure(error);
        };
        if (!result.ok()) return fail(*result.error);
        const Response& response = result.response;
        if (response.status < 200 || response.status > 299) {
            return fail({Error::Kind::BadStatus, "HTTP status " + std::to_string(response.status),
                         response.status});
        }
        std::optional<nlohmann::json> reply = parseJsonObject(response.body);
        if (!reply) return fail({Error::Kind::BadReply, "the reply is not a JSON object", response.status});
        if (success) success(*reply);
    };
}

}  // namespace net
