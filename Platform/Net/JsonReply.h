#pragma once
// Reading a reply as the API's JSON object. A transport failure, an HTTP error status, or a
// body that is not a JSON object (a list, a number, text, an HTML error page) is a failure.

#include <functional>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Platform/Net/HttpClient.h"

namespace net {

// The body as a JSON object; nothing when it is not one.
std::optional<nlohmann::json> parseJsonObject(std::string_view body);

// A completion for HttpClient that hands a JSON object to `success` and anything else to
// `failure`. Either may be empty.
HttpClient::Completion jsonCompletion(std::function<void(const nlohmann::json&)> success,
                                      std::function<void(const Error&)> failure);

}  // namespace net
