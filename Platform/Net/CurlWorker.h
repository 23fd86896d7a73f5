#pragma once
// The transfer thread: one curl multi handle that runs every request of a client, so
// connections to a host stay open and are reused. Results go to the main loop through
// HttpTransfer::deliver.

#include <curl/curl.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Net/HttpTransfer.h"

namespace net {

class CurlWorker {
public:
    CurlWorker();
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Any thread.
    void start(std::shared_ptr<HttpTransfer> transfer);
    void wake();
    void stop();  // transfers still running get a Cancelled error

    // Connections opened so far (a reused connection is not counted again).
    long connectionsOpened() const { return connectionsOpened_; }

private:
    struct Active;

    void run();
    void addStarted();
    void removeCancelled();
    void finishDone();
    void finish(CURL* easy, CURLcode code);
    std::unique_ptr<Active> makeActive(std::shared_ptr<HttpTransfer> transfer);
    // Easy handles are kept between transfers (options reset), as a hand-written client keeps
    // its one handle: no new handle, buffers and settings for every request.
    CURL* takeEasy();
    void release(CURL* easy);  // out of the multi handle, then kept or cleaned up

    int wakeFd_;                          // an eventfd the transfer thread waits on too
    std::atomic<CURLM*> multi_{nullptr};  // made by the transfer thread
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::shared_ptr<HttpTransfer>> started_;
    bool stopping_ = false;
    std::map<CURL*, std::unique_ptr<Active>> active_;  // transfer thread only
    static constexpr size_t kIdleHandles = 8;
    static constexpr int kIdleWaitMilliseconds = 60'000;
    std::vector<CURL*> idle_;  // transfer thread only
    std::atomic<long> connectionsOpened_{0};
};

}  // namespace net
