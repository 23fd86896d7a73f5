#pragma once
// One request from the call that starts it to its completion on the main loop. Shared by the
// caller's handle, the transfer thread and the task posted to the main loop. The completion
// is only ever run, and destroyed, on the main loop.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Net/FilePart.h"
#include "Platform/Net/FormFields.h"
#include "Platform/Net/RequestOptions.h"
#include "Platform/Net/Response.h"

namespace net {

class CurlWorker;

class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
public:
    using Completion = std::function<void(const Result&)>;
    enum class Method { Get, PostForm, PostMultipart };

    struct Request {
        Method method = Method::Get;
        std::string url;
        FormFields fields;  // query of a GET, fields of a form
        std::vector<FilePart> files;
        RequestOptions options;
    };

    HttpTransfer(Request request, Completion completion, std::weak_ptr<CurlWorker> worker);

    const Request& request() const { return request_; }

    // Main loop.
    void cancel();
    bool isPending() const;

    // Any thread.
    bool isCancelled() const { return cancelled_; }

    // Transfer thread: posts the completion with `result` to the main loop, unless cancelled.
    void deliver(Result result);
    // Transfer thread: the client shuts down; the completion gets a Cancelled error.
    void abandon();

private:
    Request request_;
    mutable std::mutex mutex_;
    Completion completion_;
    fnd::RunLoop::WorkToken token_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::weak_ptr<CurlWorker> worker_;
};

}  // namespace net
