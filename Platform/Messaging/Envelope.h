#pragma once
// The JSON envelope a message travels in between the server and the client:
// {"objectName", "content" (the kind's JSON; an object, or a string holding the bytes),
//  "senderUserId", "targetId", "conversationType" (1, 3, 6), "sentTime" (ms), "messageId"}.

#include <cstdint>
#include <optional>
#include <string>

namespace im {

struct Envelope {
    std::string objectName;
    std::string content;  // the content's JSON bytes
    std::string senderUserId;
    std::string targetId;
    int conversationType = 1;
    int64_t sentTime = 0;
    std::string messageId;

    std::string serialize() const;
    // Nothing when the payload is not a JSON object with an object name.
    static std::optional<Envelope> parse(const std::string& payload);
};

}  // namespace im
