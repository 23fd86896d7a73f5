#include "Platform/Messaging/ClientCore.h"

namespace im {

void ClientCore::setReceiveObserver(const std::shared_ptr<ReceiveMessageObserver>& observer,
                                    std::shared_ptr<void> object) {
    std::lock_guard lock(mutex_);
    receiveObserver_ = observer;
    receiveObject_ = observer ? std::move(object) : nullptr;
}

void ClientCore::setStatusObserver(const std::shared_ptr<ConnectionStatusObserver>& observer) {
    std::lock_guard lock(mutex_);
    statusObserver_ = observer;
}

void ClientCore::deliver(const Message& message) {
    std::shared_ptr<ReceiveMessageObserver> observer;
    std::shared_ptr<void> object;
    {
        std::lock_guard lock(mutex_);
        observer = receiveObserver_.lock();
        object = receiveObject_;
    }
    if (observer) observer->onReceived(message, 0, object);
}

void ClientCore::announce(ConnectionStatus status) {
    std::shared_ptr<ConnectionStatusObserver> observer;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        observer = statusObserver_.lock();
    }
    if (observer) observer->onConnectionStatusChanged(status);
}

ConnectionStatus ClientCore::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

}  // namespace im
