/*
 * Runs jobs on a fixed set of threads that share one mutex-guarded deque. async takes a
 * main-run-loop work token, queues the job with it and wakes one worker. Each worker takes jobs in
 * queue order and runs them outside the lock. The destructor sets stopping_ and wakes every
 * worker; workers drain the queue before exiting.
 */
#include "Platform/Foundation/BackgroundQueue.h"

#include <cstdio>
#include <exception>

#include "Platform/Foundation/RunLoop.h"

namespace fnd {

BackgroundQueue& BackgroundQueue::shared() {
    static BackgroundQueue* queue = new BackgroundQueue(4);  // never destroyed: jobs may run at exit
    return *queue;
}

BackgroundQueue::BackgroundQueue(unsigned threads) {
    // Zero threads would leave queued jobs never run, so it becomes one.
    if (threads == 0) threads = 1;
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { workerLoop(); });
}

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
}

void BackgroundQueue::async(Job job) {
    // The token is taken on the caller's thread before queueing, so the job counts as pending as
    // soon as async returns.
    Entry entry{std::move(job), RunLoop::main().beginWork()};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(entry));
    }
    wake_.notify_one();
}

void BackgroundQueue::workerLoop() {
    for (;;) {
        Entry entry;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // A worker exits only when stopping and the queue is empty, so jobs queued before
            // destruction still run.
            if (jobs_.empty()) return;  // stopping, and nothing left to do
            entry = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Exceptions are caught so one throwing job cannot end a worker thread and terminate the
        // process.
        try {
            if (entry.job) entry.job();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "BackgroundQueue: a job threw: %s\n", error.what());
        } catch (...) {
            std::fprintf(stderr, "BackgroundQueue: a job threw\n");
        }
        entry.job = nullptr;  // the job's captures go before its work token
    }
}

}  // namespace fnd
