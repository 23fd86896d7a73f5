#pragma once
// The main run loop: every screen, reply callback, timer and animation completion runs here.
// Other threads reach it only through post(). Tests switch it to a manual clock and move
// time with advance(), while tasks posted by worker threads (HTTP, messaging) still arrive.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace fnd {

class RunLoop {
public:
    using Task = std::function<void()>;
    using TimerId = uint64_t;

    // Work started elsewhere (a transfer, a background job) whose result will be posted
    // here. While one is held, runUntilIdle() keeps waiting. Release it after posting.
    using WorkToken = std::shared_ptr<void>;

    static RunLoop& main();

    // Any thread: runs the task on the loop, in posting order.
    void post(Task task);

    // Loop thread: runs the task once after `delaySeconds` of the loop's clock.
    TimerId after(double delaySeconds, Task task);
    void cancel(TimerId id);

    // Seconds on the loop's clock (monotonic; the manual clock starts at 0).
    double now() const;

    // Manual clock for tests: time moves only through advance(), which fires due timers in
    // time order and runs posted tasks between them.
    void useManualClock(bool manual);
    bool usesManualClock() const;
    void advance(double seconds);

    // Runs until stop() is called.
    void run();
    void stop();

    // Runs until `done` answers true (checked after every task) or `realLimitSeconds` of
    // real time have passed. Answers whether `done` became true.
    bool runUntil(const std::function<bool()>& done, double realLimitSeconds = 10.0);

    // Runs posted tasks and due timers until nothing is ready and no outside work is
    // pending, or the real-time limit passes. Answers false on the limit.
    bool runUntilIdle(double realLimitSeconds = 10.0);

    WorkToken beginWork();
    int pendingWork() const;

    // The thread that runs the loop (the thread that first created it, until adopted).
    bool isLoopThread() const { return std::this_thread::get_id() == loopThread_; }
    void adoptCurrentThread();

    // Drops every pending task and timer (between tests).
    void reset();

private:
    RunLoop();
    struct TimerEntry {
        TimerId id;
        Task task;
    };
    using Key = std::pair<double, TimerId>;  // due time, then creation order

    bool runReadyOnce();  // runs one ready task or due timer; false when none
    double clockNow() const;
    double nextDueLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_;
    std::map<Key, Task> timers_;
    std::map<TimerId, Key> timerKeys_;
    TimerId nextTimerId_ = 1;
    bool manual_ = false;
    double manualNow_ = 0;
    bool stopRequested_ = false;
    int pendingWork_ = 0;
    std::thread::id loopThread_;
    std::chrono::steady_clock::time_point origin_;
};

// A timer on the main loop, held by the loop while it is scheduled (as the phone's timers
// are): invalidate() is the one way to stop it. A repeating timer fires every `interval`.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats,
                                            std::function<void(Timer&)> fire);
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }

private:
    Timer(double interval, bool repeats, std::function<void(Timer&)> fire);
    void schedule();
    double interval_;
    bool repeats_;
    bool valid_ = true;
    std::function<void(Timer&)> fire_;
    RunLoop::TimerId pending_ = 0;
    std::shared_ptr<Timer> selfWhileScheduled_;
};

}  // namespace fnd
