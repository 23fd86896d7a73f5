#pragma once
// Topic names on the broker, under the application key:
//   <key>/user/<userId>           private and system messages for the user
//   <key>/user/<userId>/groups    retained JSON array of the user's group ids (set by the server)
//   <key>/user/<userId>/session   retained {"connection": id}: the connection holding the session
//   <key>/group/<groupId>         group messages

#include <string>

namespace im {

struct Topics {
    static std::string user(const std::string& appKey, const std::string& userId);
    static std::string groups(const std::string& appKey, const std::string& userId);
    static std::string session(const std::string& appKey, const std::string& userId);
    static std::string group(const std::string& appKey, const std::string& groupId);
};

}  // namespace im
