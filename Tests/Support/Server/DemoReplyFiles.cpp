/*
 * Holds, per endpoint, the ordered reply variants built from the map of DemoReplies::read, and
 * picks the first whose conditions the request meets. The constructor runs once; answer only reads
 * variants_, so one instance can be shared by every handler.
 */
#include "Tests/Support/Server/DemoReplyFiles.h"

#include <algorithm>

#include "Tests/Support/Server/DemoReplies.h"

namespace support {

DemoReplyFiles::DemoReplyFiles(const std::map<std::string, std::string>& replies) {
    for (const auto& [key, body] : replies) {
        auto [endpoint, conditions] = DemoReplies::splitConditions(key);
        auto& list = variants_[endpoint];
        if (conditions.empty()) {
            list.push_back({{}, body});
        } else {
            // The conditional replies in name order, the plain one (if any) last.
            auto plain = std::find_if(list.begin(), list.end(), [](const Variant& v) { return v.conditions.empty(); });
            // The map yields "name" before "name@...", so the plain reply is pushed first and each
            // conditional one goes in before it, keeping key order.
            list.insert(plain, {conditions, body});
        }
    }
}

std::set<std::string> DemoReplyFiles::endpoints() const {
    std::set<std::string> names;
    for (const auto& [endpoint, list] : variants_) names.insert(endpoint);
    return names;
}

std::optional<std::string> DemoReplyFiles::answer(const std::string& endpoint, const RecordedRequest& request) const {
    auto found = variants_.find(endpoint);
    if (found == variants_.end()) return std::nullopt;
    for (const auto& variant : found->second) {
        // An empty condition map passes all_of, so the plain reply takes any request; an absent
        // field never equals a value.
        bool matches = std::all_of(variant.conditions.begin(), variant.conditions.end(), [&](const auto& condition) {
            return requestField(request, condition.first) == condition.second;
        });
        if (matches) return DemoReplies::fillRequestFields(variant.body, request);
    }
    return std::nullopt;
}

std::optional<std::string> requestField(const RecordedRequest& request, const std::string& name) {
    if (request.form.contains(name)) return request.form.at(name);
    if (request.query.contains(name)) return request.query.at(name);
    return std::nullopt;
}

}  // namespace support
