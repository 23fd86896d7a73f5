#pragma once

#include "Platform/Net/Response.h"

namespace net {

struct RequestOptions {
    double timeoutSeconds = 15.0;  // the whole transfer, connecting included; 0 or less: 15
    bool reuseConnection = true;   // false: the connection is closed after this request
    Headers headers;               // extra request headers
};

}  // namespace net
