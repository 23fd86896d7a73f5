#pragma once
// What the client keeps across connections: the registered kinds, the two observers and the
// last reported status. Shared with the network thread, hence the lock.

#include <memory>
#include <mutex>

#include "Platform/Messaging/ConnectionStatusObserver.h"
#include "Platform/Messaging/MessageContentRegistry.h"
#include "Platform/Messaging/ReceiveMessageObserver.h"

namespace im {

class ClientCore {
public:
    MessageContentRegistry registry;

    void setReceiveObserver(const std::shared_ptr<ReceiveMessageObserver>& observer, std::shared_ptr<void> object);
    void setStatusObserver(const std::shared_ptr<ConnectionStatusObserver>& observer);

    // Network thread: hands the message to the receive observer while it exists.
    void deliver(const Message& message);
    // Main loop: records the status and tells the status observer while it exists.
    void announce(ConnectionStatus status);
    ConnectionStatus status() const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<ReceiveMessageObserver> receiveObserver_;
    std::shared_ptr<void> receiveObject_;
    std::weak_ptr<ConnectionStatusObserver> statusObserver_;
    ConnectionStatus status_ = ConnectionStatus::Unconnected;
};

}  // namespace im
