#pragma once
// Topic names on the broker, under the application key:
//   <key>/user/<userId>           private and system messages for the user
//   <key>/user/<userId>/groups    retained JSON array of the user's group ids (set by the server)
//   <key>/user/<userId>/session   retained {"connection": id}: the connection holding the session
//   <key>/group/<groupId>         group messages

#include <optional>
#include <string>

namespace im {

struct Topics {
    static std::string user(const std::string& appKey, const std::string& userId);
    static std::string groups(const std::string& appKey, const std::string& userId);
    static std::string session(const std::string& appKey, const std::string& userId);
    static std::string group(const std::string& appKey, const std::string& groupId);

    // An id from the server or a token names exactly one topic level: not empty, at most
    // 128 bytes of UTF-8, and no '/', '+', '#' or control characters. Other ids are refused.
    static bool isUsableId(const std::string& id);
    // The group a group topic names; nothing for any other topic.
    static std::optional<std::string> groupIdOf(const std::string& appKey, const std::string& topic);
};

}  // namespace im
