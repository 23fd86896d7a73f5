#include "Platform/Messaging/MessagingToken.h"

namespace im {

std::optional<std::string> MessagingToken::userIdOf(const std::string& token) {
    auto dot = token.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == token.size()) return std::nullopt;
    return token.substr(0, dot);
}

std::string MessagingToken::make(const std::string& userId, const std::string& secret) {
    return userId + "." + secret;
}

}  // namespace im
