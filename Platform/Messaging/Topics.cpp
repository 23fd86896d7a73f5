#include "Platform/Messaging/Topics.h"

namespace im {

std::string Topics::user(const std::string& appKey, const std::string& userId) {
    return appKey + "/user/" + userId;
}

std::string Topics::groups(const std::string& appKey, const std::string& userId) {
    return user(appKey, userId) + "/groups";
}

std::string Topics::session(const std::string& appKey, const std::string& userId) {
    return user(appKey, userId) + "/session";
}

std::string Topics::group(const std::string& appKey, const std::string& groupId) {
    return appKey + "/group/" + groupId;
}

}  // namespace im
