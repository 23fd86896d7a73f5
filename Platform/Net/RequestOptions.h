#pragma once

#include "Platform/Net/Response.h"

namespace net {

struct RequestOptions {
    double timeoutSeconds = 15.0;  // the whole transfer, connecting included
    bool reuseConnection = true;   // false: the connection is closed after this request
    Headers headers;               // extra request headers
};

}  // namespace net
