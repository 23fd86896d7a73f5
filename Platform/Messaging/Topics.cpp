/*
 * Builds the topic names "<appKey>/user/<userId>" (with "/groups" and "/session" below it) and
 * "<appKey>/group/<groupId>", and checks that an id fits in one topic level. groupIdOf turns a
 * received group topic back into its id.
 */
#include "Platform/Messaging/Topics.h"

#include "Platform/Messaging/MosquittoLibrary.h"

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

bool Topics::isUsableId(const std::string& id) {
    constexpr size_t kMaxIdBytes = 128;
    if (id.empty() || id.size() > kMaxIdBytes) return false;
    // '/' would split a level, and '+' and '#' are MQTT wildcards; control bytes are refused too.
    for (unsigned char c : id)
        if (c == '/' || c == '+' || c == '#' || c < 0x20 || c == 0x7f) return false;
    // This also loads libmosquitto on first use.
    return mosquittoLibrary().validate_utf8(id.data(), static_cast<int>(id.size())) == MOSQ_ERR_SUCCESS;
}

std::optional<std::string> Topics::groupIdOf(const std::string& appKey, const std::string& topic) {
    const std::string prefix = appKey + "/group/";
    // "<=" refuses the bare prefix: with appKey "k", "k/group/" gives nothing and "k/group/g1"
    // gives "g1".
    if (topic.size() <= prefix.size() || topic.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string id = topic.substr(prefix.size());
    if (!isUsableId(id)) return std::nullopt;
    return id;
}

}  // namespace im
