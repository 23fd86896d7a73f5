#pragma once
// Access to one kind of the device's data: the current status and the request that asks the
// user. The user's answer comes later on the main loop, as the phone's permission dialog
// does. Tests and the simulator set the status and the answer the user will give.

#include <functional>
#include <mutex>

#include "Platform/Device/AuthorizationStatus.h"

namespace dev {

class Authorization {
public:
    explicit Authorization(AuthorizationStatus initial = AuthorizationStatus::NotDetermined,
                           bool grantsWhenAsked = true);

    AuthorizationStatus status() const;
    bool isAuthorized() const { return status() == AuthorizationStatus::Authorized; }
    void setStatus(AuthorizationStatus status);

    // What the user answers when asked while the status is not determined.
    void setGrantsWhenAsked(bool grants);

    // Asks when not determined (the answer becomes the status); otherwise answers with the
    // status. Either way `completion(granted)` runs on the main loop, never inside this call.
    void request(std::function<void(bool granted)> completion);

    void reset(AuthorizationStatus initial = AuthorizationStatus::NotDetermined, bool grantsWhenAsked = true);

private:
    mutable std::mutex mutex_;
    AuthorizationStatus status_;
    bool grantsWhenAsked_;
};

}  // namespace dev
