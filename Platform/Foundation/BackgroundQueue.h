#pragma once
// A small pool of worker threads for the work the app puts on background threads.
// Each job holds a RunLoop::main().beginWork() token until it has finished, so a test's
// runUntilIdle() also waits for background jobs and for what they post to the main loop.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fnd {

class BackgroundQueue {
public:
    using Job = std::function<void()>;

    // The app's shared pool (four threads), alive for the whole process.
    static BackgroundQueue& shared();

    explicit BackgroundQueue(unsigned threads);
    ~BackgroundQueue();  // finishes the queued jobs, then joins the threads
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // Any thread: runs the job on one of the pool's threads, jobs started in queue order.
    void async(Job job);

private:
    struct Entry {
        Job job;
        std::shared_ptr<void> work;
    };
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace fnd
