/*
 * Checks the main run loop, driven by a manual clock that only advance moves. Timers fire in order
 * of due time, with ties in creation order, including timers that other timers schedule during the
 * same advance. The fixture resets the loop and turns the manual clock on, and it undoes both
 * afterwards, because every test shares RunLoop::main(). Work tokens from beginWork keep
 * runUntilIdle waiting until all are released, and both wait calls stop at a real-time limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Platform/Foundation/RunLoop.h"

using fnd::RunLoop;
using fnd::Timer;

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.useManualClock(true);
    }
    void TearDown() override {
        loop.reset();
        loop.useManualClock(false);
    }
    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, ManualClockFiresTimersInTimeOrder) {
    std::vector<std::string> fired;
    loop.after(2.0, [&] { fired.push_back("b@2"); });
    loop.after(0.5, [&] { fired.push_back("a@0.5"); });
    // Due at the same time as b, but created later, so it fires after b.
    loop.after(2.0, [&] { fired.push_back("c@2"); });  // same time: creation order
    loop.after(5.0, [&] { fired.push_back("d@5"); });
    loop.advance(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@0.5"}));
    loop.advance(1.0);
    // now advances to each timer's due time as it fires, and it ends at exactly 2.0.
    EXPECT_EQ(fired, (std::vector<std::string>{"a@0.5", "b@2", "c@2"}));
    EXPECT_DOUBLE_EQ(loop.now(), 2.0);
    loop.advance(10);
    EXPECT_EQ(fired.back(), "d@5");
}

TEST_F(RunLoopTest, TimerScheduledByATimerFiresWithinTheSameAdvance) {
    std::vector<double> times;
    loop.after(1.0, [&] {
        times.push_back(loop.now());
        // Scheduled at now 1.0, so it is due at 2.0, which is inside the 3.0 advance. It therefore
        // fires in the same call, with now reading 2.0.
        loop.after(1.0, [&] { times.push_back(loop.now()); });
    });
    loop.advance(3.0);
    EXPECT_EQ(times, (std::vector<double>{1.0, 2.0}));
}

TEST_F(RunLoopTest, RepeatingTimerStopsWhenInvalidatedFromItsCallback) {
    int count = 0;
    std::weak_ptr<Timer> weak;
    {
        auto timer = Timer::scheduled(1.0, true, [&](Timer& t) {
            if (++count == 3) t.invalidate();
        });
        weak = timer;
    }
    // The test's shared_ptr is gone, so only the loop keeps the scheduled timer alive.
    EXPECT_FALSE(weak.expired()) << "the loop holds a scheduled timer";
    loop.advance(10);
    // The timer repeats every second, so it would fire 10 times in 10 seconds. Invalidating it in
    // the third callback stops it at 3.
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(weak.expired()) << "an invalidated timer is released";
}

TEST_F(RunLoopTest, CancelledTaskNeverRuns) {
    bool ran = false;
    auto id = loop.after(1.0, [&] { ran = true; });
    loop.cancel(id);
    loop.advance(5);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, PostsFromOtherThreadsArriveInOrderWhileClockIsManual) {
    std::vector<int> got;
    auto work = loop.beginWork();
    // The token is captured by value, so the worker holds its own copy. Work stays outstanding
    // until the worker resets that copy after its last post.
    std::thread worker([&, work]() mutable {
        for (int i = 0; i < 100; ++i) loop.post([&got, i] { got.push_back(i); });
        work.reset();
    });
    // Releasing the test's token does not make the loop idle while the worker's copy is still
    // held.
    work.reset();
    EXPECT_TRUE(loop.runUntilIdle(5.0));
    worker.join();
    ASSERT_EQ(got.size(), 100u);
    // Posts from one thread must run in the order they were made.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], i);
}

TEST_F(RunLoopTest, RunUntilGivesUpAtItsRealTimeLimit) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.2));
    // The condition never becomes true, so the call must return false only after about 0.2 real
    // seconds. 150 ms leaves room for clock slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
}

// Outside work that never ends: the wait for idle answers false at its limit (and returns).
TEST_F(RunLoopTest, RunUntilIdleGivesUpAtItsLimitWhileWorkIsOutstanding) {
    auto token = fnd::RunLoop::main().beginWork();
    EXPECT_FALSE(fnd::RunLoop::main().runUntilIdle(0.05));
    // A limit of zero returns false at once while a token is held.
    EXPECT_FALSE(fnd::RunLoop::main().runUntilIdle(0));
    token.reset();
    EXPECT_TRUE(fnd::RunLoop::main().runUntilIdle(0.05));
}

TEST_F(RunLoopTest, RealClockTimerFiresWithinRun) {
    // The fixture turned the manual clock on, so it is switched off here for the timer to fire on
    // real time.
    loop.useManualClock(false);
    bool fired = false;
    loop.after(0.05, [&] {
        fired = true;
        // run returns only when stop is called, so without this the test would not end.
        loop.stop();
    });
    loop.run();
    EXPECT_TRUE(fired);
}
