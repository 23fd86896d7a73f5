/*
 * Checks the shared and owned job pools against the main run loop. Jobs run off the loop thread
 * and hand results back with post, and runUntilIdle is expected to wait for both the jobs and what
 * they post. A throwing job must not stop its worker, and destroying a pool must finish what was
 * queued.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Foundation/BackgroundQueue.h"
#include "Platform/Foundation/RunLoop.h"

using fnd::BackgroundQueue;
using fnd::RunLoop;

TEST(BackgroundQueue, RunUntilIdleWaitsForJobsAndWhatTheyPost) {
    RunLoop& loop = RunLoop::main();
    // Reset and the manual clock keep timers left by other tests from running during the wait
    // below.
    loop.reset();
    loop.useManualClock(true);
    std::vector<int> delivered;  // touched on the loop only
    for (int i = 0; i < 20; ++i) {
        BackgroundQueue::shared().async([i, &loop, &delivered] {
            // Sleeps of 0 to 2 ms make jobs finish out of order, so only the count of deliveries
            // is checked, not their order.
            std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
            EXPECT_FALSE(loop.isLoopThread());
            loop.post([i, &delivered] { delivered.push_back(i); });
        });
    }
    // runUntilIdle has to see jobs still running in the pool as outstanding work, or it could
    // return while deliveries are still on their way.
    EXPECT_TRUE(loop.runUntilIdle(5.0));
    EXPECT_EQ(delivered.size(), 20u);
    EXPECT_EQ(loop.pendingWork(), 0);
    loop.useManualClock(false);
}

TEST(BackgroundQueue, AThrowingJobDoesNotStopThePool) {
    // One worker thread, so the second job can only run if that same worker survives the first
    // job's exception.
    BackgroundQueue queue(1);
    std::atomic<int> ran{0};
    testing::internal::CaptureStderr();
    queue.async([] { throw std::runtime_error("boom"); });
    queue.async([&] { ++ran; });
    // A pool built here, not the shared one, is still expected to keep the main loop's
    // runUntilIdle waiting until its jobs are done.
    EXPECT_TRUE(RunLoop::main().runUntilIdle(5.0));
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ran, 1);
    EXPECT_NE(message.find("boom"), std::string::npos);
}

TEST(BackgroundQueue, DestructionFinishesQueuedJobs) {
    std::atomic<int> ran{0};
    {
        BackgroundQueue queue(2);
        // With two workers, most of the ten jobs are still queued when the scope ends, so the
        // destructor must drain them before returning.
        for (int i = 0; i < 10; ++i) queue.async([&] { ++ran; });
    }
    EXPECT_EQ(ran, 10);
}
