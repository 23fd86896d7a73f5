#pragma once
// The receiver of the older request object's replies. A screen makes itself the delegate
// (`DataManager::sharedManager().netWork->setDelegate(...)`) and tells its requests apart by
// their tags. Both operations do nothing unless overridden: a delegate that does not take an
// operation simply gets nothing.

#include <nlohmann/json.hpp>

#include "Platform/Net/Response.h"

class NetWorkRequest;

class NetWorkDelegate {
public:
    virtual ~NetWorkDelegate() = default;

    // A reply that is a JSON object, with "result", "returnResult" and "msg" as the server sent them.
    virtual void doNetWorkFinish(const nlohmann::json& /*reply*/, const NetWorkRequest& /*request*/) {}
    // No reply, a time-out, an error status, or a body that is not a JSON object.
    virtual void doNetWorkFailed(const net::Error& /*error*/, const NetWorkRequest& /*request*/) {}
};
