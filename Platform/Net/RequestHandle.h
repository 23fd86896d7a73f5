#pragma once
// Handle of a request in flight. cancel() on the main loop guarantees the request's
// completion never runs. Dropping the handle does not cancel.

#include <memory>

namespace net {

class HttpTransfer;

class RequestHandle {
public:
    RequestHandle() = default;
    explicit RequestHandle(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

    void cancel();
    // True until the completion has run or the request was cancelled.
    bool isPending() const;

private:
    std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace net
