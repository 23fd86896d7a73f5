#include "Platform/Net/RequestHandle.h"

#include "Platform/Net/HttpTransfer.h"

namespace net {

// A default-made handle holds no transfer: cancel does nothing and isPending is false.
void RequestHandle::cancel() {
    if (transfer_) transfer_->cancel();
}

bool RequestHandle::isPending() const {
    return transfer_ && transfer_->isPending();
}

}  // namespace net
