#include "Tests/Support/App/LoopTurnWatch.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "Platform/Foundation/RunLoop.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kBetweenPosts = std::chrono::milliseconds(2);
}  // namespace

struct LoopTurnWatch::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool taskRan = true;       // false while a task is on its way
    Clock::time_point posted;  // of the task on its way
    double longestWait = 0;
};

LoopTurnWatch::LoopTurnWatch() : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_] {
        std::unique_lock lock(state->mutex);
        while (!state->stopping) {
            state->taskRan = false;
            const auto posted = state->posted = Clock::now();
            fnd::RunLoop::main().post([state, posted] {
                const double waited = std::chrono::duration<double>(Clock::now() - posted).count();
                std::lock_guard taskLock(state->mutex);
                state->longestWait = std::max(state->longestWait, waited);
                state->taskRan = true;
                state->changed.notify_all();
            });
            state->changed.wait(lock, [&] { return state->taskRan || state->stopping; });
            state->changed.wait_for(lock, kBetweenPosts, [&] { return state->stopping; });
        }
    });
}

LoopTurnWatch::~LoopTurnWatch() { stop(); }

void LoopTurnWatch::stop() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->stopping = true;
        // A task still on its way has waited this long already (the loop may have stopped
        // running right after the turn that held it up).
        if (!state_->taskRan)
            state_->longestWait =
                std::max(state_->longestWait, std::chrono::duration<double>(Clock::now() - state_->posted).count());
    }
    state_->changed.notify_all();
    if (thread_.joinable()) thread_.join();
}

double LoopTurnWatch::longestTurnSeconds() const {
    std::lock_guard lock(state_->mutex);
    return state_->longestWait;
}
