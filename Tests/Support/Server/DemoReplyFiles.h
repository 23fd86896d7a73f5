#pragma once
// The demo's reply files, read once (DemoReplies::read) and chosen per request: for each
// endpoint its conditional replies ("<name>@<field>=<value>.json") in name order, then its plain
// reply. The first reply whose conditions all hold answers, with the request's own fields
// filled in ("{{form:extra}}").

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Tests/Support/Server/RecordedRequest.h"

namespace support {

class DemoReplyFiles {
public:
    // File name without ".json" -> reply text with its dates and host already filled in.
    explicit DemoReplyFiles(const std::map<std::string, std::string>& replies);

    std::set<std::string> endpoints() const;
    // The reply the files give to the request; nothing when no file answers it.
    std::optional<std::string> answer(const std::string& endpoint, const RecordedRequest& request) const;

private:
    struct Variant {
        std::map<std::string, std::string> conditions;
        std::string body;
    };
    std::map<std::string, std::vector<Variant>> variants_;
};

// The request's field: from the form, else from the query; nothing when it carries neither.
std::optional<std::string> requestField(const RecordedRequest& request, const std::string& name);

}  // namespace support
