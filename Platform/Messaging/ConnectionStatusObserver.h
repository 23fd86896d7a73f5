#pragma once

#include "Platform/Messaging/ConnectionStatus.h"

namespace im {

// Called on the main run loop whenever the connection's status changes.
class ConnectionStatusObserver {
public:
    virtual ~ConnectionStatusObserver() = default;
    virtual void onConnectionStatusChanged(ConnectionStatus status) = 0;
};

}  // namespace im
