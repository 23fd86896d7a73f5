#pragma once
// Runs a tour's steps one by one on the main loop's thread, each once the app has settled
// (the run loop idle and a short pause after the last step, so animations end). A tap looks
// for its text (or picture name) for a few seconds (replies take time), scrolls a view below
// the fold into reach as a person drags a list, checks that a finger at the view's centre lands
// on the phone's screen and reaches it, and fails loudly otherwise; a point to tap, drag or
// scroll at must lie on the screen; typed text is checked in the field.

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/UITestDriver.h"
#include "tools/simulator/TourScript.h"

class TourRunner {
public:
    enum class Status { Running, Finished, Failed };

    // How a step reaches the app: through the window's events, or straight through the driver.
    struct Actions {
        // `view` is null for a tap at a point.
        std::function<void(const std::shared_ptr<ui::View>& view, gfx::Point inWindow)> tap;
        std::function<void(gfx::Point from, gfx::Point to)> drag;
        std::function<void(gfx::Point at, double notches)> scroll;
        std::function<void(const std::string& text)> type;
        std::function<void()> back;
        std::function<void()> pressReturn;
    };

    static constexpr double kFindSeconds = 8;
    static constexpr double kPauseSeconds = 0.4;
    // A connection that keeps retrying never lets the loop go idle: a step waits this long at most.
    static constexpr double kSettleSeconds = 3;

    TourRunner(std::vector<TourStep> steps, std::filesystem::path screenshotFolder, Actions actions,
               std::ostream& log, double findSeconds = kFindSeconds);

    // One turn of the loop: `now` in seconds, `idle` when the run loop has nothing left to do.
    Status advance(double now, bool idle);
    Status status() const { return status_; }
    const std::string& failure() const { return failure_; }

private:
    // Answers false while the step waits for something.
    bool perform(const TourStep& step, double now);
    bool tap(const TourStep& step, double now);
    void tapAt(const TourStep& step);
    // Answers false (after failing the step) when the point is off the phone's screen.
    bool onScreen(const TourStep& step, gfx::Point point);
    bool expect(const TourStep& step, double now);
    void type(const TourStep& step);
    void checkTyped();
    // Among the views showing the text, else the picture or accessibility label.
    std::shared_ptr<ui::View> tapTarget(const std::string& text) const;
    void fail(const TourStep& step, const std::string& why);
    std::string visibleTexts() const;

    std::vector<TourStep> steps_;
    std::filesystem::path folder_;
    Actions actions_;
    std::ostream& log_;
    ui::UITestDriver driver_;
    size_t next_ = 0;
    Status status_ = Status::Running;
    std::string failure_;
    double findSeconds_;
    double readyAt_ = 0;
    double busySince_ = -1;
    double stepStarted_ = -1;  // when the step now waiting first tried
    // typing in flight: the field and the text it should show once the keys arrived
    std::weak_ptr<ui::View> typedField_;
    std::string typedExpected_;
    const TourStep* typedStep_ = nullptr;
};
