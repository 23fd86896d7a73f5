/*
 * Runs a single-threaded task loop. post() queues tasks from any thread into a FIFO deque. after()
 * files one-shot timers in a map ordered by (due time, id), with a second map from id back to key
 * so cancel() can find them. One mutex guards all state, and every runner (run, runUntil,
 * runUntilIdle, advance) works through runReadyOnce, which takes one item under the lock and runs
 * it unlocked. Time is seconds since construction on a steady clock, or a counter moved only by
 * advance() in manual mode. Timer builds one-shot and repeating timers on the main loop's after()
 * and cancel().
 */
#include "Platform/Foundation/RunLoop.h"

#include <limits>

namespace fnd {

// Built on the first call; the constructor records the calling thread as the loop thread.
RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop();  // lives for the whole process
    return *loop;
}

RunLoop::RunLoop() : loopThread_(std::this_thread::get_id()), origin_(std::chrono::steady_clock::now()) {}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Notifies after the lock is released, so a woken waiter need not block on the mutex at once.
    wake_.notify_all();
}

RunLoop::TimerId RunLoop::after(double delaySeconds, Task task) {
    std::lock_guard lock(mutex_);
    // Ids start at 1 and only grow, so 0 is free to mean "no timer", as Timer::pending_ uses it.
    TimerId id = nextTimerId_++;
    // Negative delays clamp to 0, and the id breaks ties between equal due times. Example: at 5.0,
    // after(-2) and after(0) are both due at 5.0 and fire in id order.
    Key key{clockNow() + std::max(0.0, delaySeconds), id};
    timers_.emplace(key, std::move(task));
    timerKeys_.emplace(id, key);
    // Wakes a waiting run() so it can shorten its wait if this timer is now the earliest.
    wake_.notify_all();
    return id;
}

void RunLoop::cancel(TimerId id) {
    std::lock_guard lock(mutex_);
    auto it = timerKeys_.find(id);
    // Ids that are unknown, already fired or already cancelled do nothing, since firing also
    // removes the id from timerKeys_.
    if (it == timerKeys_.end()) return;
    timers_.erase(it->second);
    timerKeys_.erase(it);
}

double RunLoop::clockNow() const {
    if (manual_) return manualNow_;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

double RunLoop::now() const {
    std::lock_guard lock(mutex_);
    return clockNow();
}

void RunLoop::useManualClock(bool manual) {
    std::lock_guard lock(mutex_);
    if (manual == manual_) return;
    // Keep pending timers at the same distance from "now" on the new clock.
    double oldNow = clockNow();
    manual_ = manual;
    // Example: real clock at 100.0 and manual clock at 0 give a shift of -100, so a timer due at
    // 103.0 moves to 3.0 and is still 3 s ahead.
    double shift = clockNow() - oldNow;
    std::map<Key, Task> moved;
    for (auto& [key, task] : timers_) {
        Key shifted{key.first + shift, key.second};
        moved.emplace(shifted, std::move(task));
        // timerKeys_ must follow each new key, or cancel() would look up a key that is gone from
        // timers_.
        timerKeys_[key.second] = shifted;
    }
    timers_ = std::move(moved);
}

bool RunLoop::usesManualClock() const {
    std::lock_guard lock(mutex_);
    return manual_;
}

double RunLoop::nextDueLocked() const {
    // Infinity stands for "no timer", so callers can compare it with times or wait with no
    // deadline.
    if (timers_.empty()) return std::numeric_limits<double>::infinity();
    return timers_.begin()->first.first;
}

bool RunLoop::runReadyOnce() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        // Posted tasks go before due timers; the earliest timer is checked only when the queue is
        // empty.
        if (!tasks_.empty()) {
            task = std::move(tasks_.front());
            tasks_.pop_front();
        } else if (!timers_.empty() && nextDueLocked() <= clockNow()) {
            auto it = timers_.begin();
            task = std::move(it->second);
            timerKeys_.erase(it->first.second);
            timers_.erase(it);
        } else {
            return false;
        }
    }
    // Runs outside the lock, so the task may post, schedule or cancel without deadlock. An empty
    // task still counts as one item run.
    if (task) task();
    return true;
}

void RunLoop::advance(double seconds) {
    double target;
    {
        std::lock_guard lock(mutex_);
        // The target is fixed here, but the earliest due time is read again at each step, so
        // timers scheduled during the walk that fall before the target still fire.
        target = manualNow_ + std::max(0.0, seconds);
    }
    while (runReadyOnce()) {}
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            double due = nextDueLocked();
            if (due > target) {
                manualNow_ = target;
                break;
            }
            // Steps the clock to each due time in order. max keeps it from going back when a timer
            // is already overdue. Example: clock at 2 with advance(3) and timers due 3 and 4: it
            // runs the 3 timer at 3 and the 4 timer at 4, then finds nothing due by 5 and stops at
            // 5.
            manualNow_ = std::max(manualNow_, due);
        }
        while (runReadyOnce()) {}
    }
    // Picks up tasks posted meanwhile, for example by worker threads, once the clock has reached
    // its target.
    while (runReadyOnce()) {}
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        // A stop() made before this call is discarded; only one made during the run ends it.
        stopRequested_ = false;
    }
    for (;;) {
        while (runReadyOnce()) {
            std::lock_guard lock(mutex_);
            // Checked after each task, so a task that calls stop() ends the loop before the next
            // one runs.
            if (stopRequested_) break;
        }
        std::unique_lock lock(mutex_);
        if (stopRequested_) {
            stopRequested_ = false;
            return;
        }
        // A task posted after the drain ended is run at once instead of waited for.
        if (!tasks_.empty()) continue;
        // With the manual clock, only advance() makes timers due, so this waits only for posts or
        // stop().
        double due = manual_ ? std::numeric_limits<double>::infinity() : nextDueLocked();
        if (due == std::numeric_limits<double>::infinity()) {
            wake_.wait(lock);
        } else {
            // An early or spurious wakeup just loops back to runReadyOnce.
            wake_.wait_for(lock, std::chrono::duration<double>(std::max(0.0, due - clockNow())));
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realLimitSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realLimitSeconds);
    for (;;) {
        if (done()) return true;
        bool ran = runReadyOnce();
        if (ran) continue;
        // Checked again before sleeping, so a condition made true by another thread does not cost
        // a wait.
        if (done()) return true;
        std::unique_lock lock(mutex_);
        if (!tasks_.empty()) continue;
        auto until = deadline;
        // Turns the next timer's loop time back into a steady_clock point (origin_ plus its
        // seconds) so the wait ends when it is due. Manual-clock timers are left out because real
        // time cannot make them due.
        if (!manual_ && !timers_.empty()) {
            std::chrono::steady_clock::time_point due =
                origin_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(nextDueLocked()));
            if (due < until) until = due;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.unlock();  // done() may take the loop's lock (runUntilIdle's does)
            return done();
        }
        wake_.wait_until(lock, until);
    }
}

bool RunLoop::runUntilIdle(double realLimitSeconds) {
    return runUntil(
        [this] {
            std::lock_guard lock(mutex_);
            bool timerDue = !timers_.empty() && nextDueLocked() <= clockNow();
            // Timers due later do not count, so a loop holding only future timers is idle.
            return tasks_.empty() && pendingWork_ == 0 && !timerDue;
        },
        realLimitSeconds);
}

RunLoop::WorkToken RunLoop::beginWork() {
    {
        std::lock_guard lock(mutex_);
        ++pendingWork_;
    }
    // The token holds no object. Its deleter runs when the last copy is released; it lowers the
    // count and wakes waiters so runUntilIdle checks again.
    return WorkToken(static_cast<void*>(this), [](void* p) {
        auto* loop = static_cast<RunLoop*>(p);
        {
            std::lock_guard lock(loop->mutex_);
            --loop->pendingWork_;
        }
        loop->wake_.notify_all();
    });
}

int RunLoop::pendingWork() const {
    std::lock_guard lock(mutex_);
    return pendingWork_;
}

void RunLoop::adoptCurrentThread() { loopThread_ = std::this_thread::get_id(); }

void RunLoop::reset() {
    std::deque<Task> tasks;
    std::map<Key, Task> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        timerKeys_.clear();
        // Puts the manual clock back to 0; manual_ and pendingWork_ keep their values.
        manualNow_ = 0;
        stopRequested_ = false;
    }
    // Destroyed outside the lock: a task's captures may post or cancel in their destructors.
}

// ---- Timer ----

Timer::Timer(double interval, bool repeats, std::function<void(Timer&)> fire)
    : interval_(interval), repeats_(repeats), fire_(std::move(fire)) {}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, std::function<void(Timer&)> fire) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(fire)));
    // The timer owns itself while it is scheduled, so it keeps firing after the caller drops the
    // returned pointer. invalidate() or a one-shot firing breaks this cycle.
    timer->selfWhileScheduled_ = timer;
    timer->schedule();
    return timer;
}

void Timer::schedule() {
    std::weak_ptr<Timer> weak = weak_from_this();
    // The task holds only a weak pointer, so it does nothing if the timer has already been
    // destroyed.
    pending_ = RunLoop::main().after(interval_, [weak] {
        auto self = weak.lock();
        if (!self || !self->valid_) return;
        // Cleared first, so an invalidate() inside fire_ does not cancel an id that has already
        // fired.
        self->pending_ = 0;
        auto keepAlive = self;  // the callback may invalidate the timer
        // A repeating timer is rescheduled before fire_ runs, so its next due time is one interval
        // after this firing starts. An invalidate() inside fire_ cancels that new entry.
        if (self->repeats_) self->schedule();
        else self->valid_ = false;
        if (self->fire_) self->fire_(*self);
        // A one-shot timer, or one invalidated in its callback, drops its callback and
        // self-reference here. keepAlive keeps the object alive until the task returns.
        if (!self->valid_) {
            self->fire_ = nullptr;
            self->selfWhileScheduled_.reset();
        }
    });
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    if (pending_) RunLoop::main().cancel(pending_);
    pending_ = 0;
    // Holds a strong reference while the self-reference is dropped, so the object is not destroyed
    // inside its own member function.
    auto keepAlive = shared_from_this();
    selfWhileScheduled_.reset();
}

}  // namespace fnd
