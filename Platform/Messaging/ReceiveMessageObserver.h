#pragma once

#include <memory>

#include "Platform/Messaging/Message.h"

namespace im {

// Called on the client's network thread, once per received message. `left` is the number
// of messages still to come in the same batch; `object` is the one given with the observer.
class ReceiveMessageObserver {
public:
    virtual ~ReceiveMessageObserver() = default;
    virtual void onReceived(const Message& message, int left, const std::shared_ptr<void>& object) = 0;
};

}  // namespace im
