#pragma once
// A messaging token is "<userId>.<secret>", issued by the server. The broker knows each user
// by the user id (its MQTT user name) and checks the whole token as the password.

#include <optional>
#include <string>

namespace im {

struct MessagingToken {
    // The user id a token names; nothing when it has no '.', an empty part, or a user id that
    // cannot name a topic (Topics::isUsableId).
    static std::optional<std::string> userIdOf(const std::string& token);
    static std::string make(const std::string& userId, const std::string& secret);
};

}  // namespace im
