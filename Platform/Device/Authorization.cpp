/*
 * Holds one permission's status and the answer the user will give, under a mutex; request() leaves
 * the decision to a task on the main run loop and reports the result there.
 */
#include "Platform/Device/Authorization.h"

#include "Platform/Foundation/RunLoop.h"

namespace dev {

Authorization::Authorization(AuthorizationStatus initial, bool grantsWhenAsked)
    : status_(initial), grantsWhenAsked_(grantsWhenAsked) {}

AuthorizationStatus Authorization::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void Authorization::setStatus(AuthorizationStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void Authorization::setGrantsWhenAsked(bool grants) {
    std::lock_guard lock(mutex_);
    grantsWhenAsked_ = grants;
}

void Authorization::reset(AuthorizationStatus initial, bool grantsWhenAsked) {
    std::lock_guard lock(mutex_);
    status_ = initial;
    grantsWhenAsked_ = grantsWhenAsked;
}

void Authorization::request(std::function<void(bool granted)> completion) {
    // The object itself is captured, so it must still exist when the task runs; the status is read
    // then, not at the call.
    fnd::RunLoop::main().post([this, completion = std::move(completion)] {
        bool granted;
        {
            std::lock_guard lock(mutex_);
            // Only an undetermined status becomes the preset answer, so later requests reuse it;
            // Restricted and Denied stay and report false.
            if (status_ == AuthorizationStatus::NotDetermined)
                status_ = grantsWhenAsked_ ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
            granted = status_ == AuthorizationStatus::Authorized;
        }
        // Runs after the lock is released, so the callback may call status() or request() again.
        if (completion) completion(granted);
    });
}

}  // namespace dev
