/*
 * Carries a request's completion and a main-loop work token between threads. cancel(), on the main
 * loop, takes both out under the mutex and wakes the worker. deliver(), from the transfer thread,
 * takes them out and posts a task that runs the completion unless cancelled. Both the completion
 * and the token end on the main loop, and cancelled_ is checked again inside the task.
 */
#include "Platform/Net/HttpTransfer.h"

#include "Platform/Net/CurlWorker.h"

namespace net {

HttpTransfer::HttpTransfer(Request request, Completion completion, std::weak_ptr<CurlWorker> worker)
    : request_(std::move(request)),
      completion_(std::move(completion)),
      token_(fnd::RunLoop::main().beginWork()),
      worker_(std::move(worker)) {}

void HttpTransfer::cancel() {
    // The completion and token are moved into locals so they are destroyed after the lock is
    // released.
    Completion dropped;
    fnd::RunLoop::WorkToken token;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_ || finished_) return;
        cancelled_ = true;
        dropped = std::move(completion_);
        token = std::move(token_);
    }
    // If the worker is already gone, nothing needs waking.
    if (auto worker = worker_.lock()) worker->wake();
}

bool HttpTransfer::isPending() const {
    return !cancelled_ && !finished_;
}

void HttpTransfer::deliver(Result result) {
    Completion completion;
    fnd::RunLoop::WorkToken token;
    {
        std::lock_guard lock(mutex_);
        // A cancelled transfer's completion was already taken by cancel().
        if (cancelled_) return;
        completion = std::move(completion_);
        token = std::move(token_);
    }
    // The token travels with the task, so the loop counts the work until the task has run.
    fnd::RunLoop::main().post(
        [self = shared_from_this(), completion = std::move(completion), token = std::move(token),
         result = std::move(result)] {
            // Catches a cancel that happened after the post but before the task ran.
            if (self->cancelled_) return;
            self->finished_ = true;
            if (completion) completion(result);
        });
}

void HttpTransfer::abandon() {
    Result result;
    result.error = Error{Error::Kind::Cancelled, "the HTTP client shut down", 0};
    deliver(std::move(result));
}

}  // namespace net
