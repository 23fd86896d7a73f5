#pragma once
// How long the main loop's longest turn took while the watch ran, on the real clock (the
// manual clock of the tests cannot see a loop that is held up). A thread of the watch's own
// posts a task to the loop every few milliseconds and notes how long each waited to run: a turn
// that holds up the loop shows as a wait at least that long.
//
//   LoopTurnWatch watch;
//   ... the loop runs the work ...
//   EXPECT_LT(watch.longestTurnSeconds(), 0.5);

#include <memory>
#include <thread>

class LoopTurnWatch {
public:
    LoopTurnWatch();
    ~LoopTurnWatch();
    LoopTurnWatch(const LoopTurnWatch&) = delete;
    LoopTurnWatch& operator=(const LoopTurnWatch&) = delete;

    // Stops watching (the destructor does too); the longest wait stays as it was.
    void stop();
    double longestTurnSeconds() const;

private:
    struct State;
    std::shared_ptr<State> state_;  // shared with the tasks still on the loop
    std::thread thread_;
};
