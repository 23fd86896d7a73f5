/*
 * Splits and builds "<userId>.<secret>" tokens, checking the user id against the topic rules.
 */
#include "Platform/Messaging/MessagingToken.h"

#include "Platform/Messaging/Topics.h"

namespace im {

std::optional<std::string> MessagingToken::userIdOf(const std::string& token) {
    // rfind takes the last '.', so a user id may hold dots: "a.b.s3" names "a.b".
    auto dot = token.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == token.size()) return std::nullopt;
    std::string userId = token.substr(0, dot);
    if (!Topics::isUsableId(userId)) return std::nullopt;
    return userId;
}

std::string MessagingToken::make(const std::string& userId, const std::string& secret) {
    return userId + "." + secret;
}

}  // namespace im
