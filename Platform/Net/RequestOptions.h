#pragma once

#include <cstddef>

#include "Platform/Net/Response.h"

namespace net {

// The most a reply body may hold, by what was asked for. A larger body fails the request with
// a BadReply error; what arrived of it is not kept.
struct BodyLimit {
    static constexpr size_t kReply = size_t{8} << 20;     // a JSON reply of the API
    static constexpr size_t kPicture = size_t{20} << 20;  // a photo or an avatar
    static constexpr size_t kVoice = size_t{2} << 20;     // a voice message (AMR, 20 minutes)
};

struct RequestOptions {
    double timeoutSeconds = 15.0;  // the whole transfer, connecting included; 0 or less: 15
    bool reuseConnection = true;   // false: the connection is closed after this request
    Headers headers;               // extra request headers
    size_t maxBodyBytes = BodyLimit::kReply;  // after decompression; 0: kReply
};

}  // namespace net
