#pragma once
// A label that counts down whole seconds on the main loop's clock and shows the time left in
// its time format: "HH", "mm" and "ss" are two-digit hours, minutes and seconds, every other
// character stands as it is ("mm分ss秒后进行下次请求" shows "02分00秒后进行下次请求").
// The timer stops when the count ends, on stop(), and when the label is destroyed.

#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Label.h"

namespace ui {

class CountdownLabel : public Label {
public:
    explicit CountdownLabel(const gfx::Rect& frame = {});
    ~CountdownLabel() override;
    static std::shared_ptr<CountdownLabel> create(const gfx::Rect& frame = {});
    std::string className() const override { return "CountdownLabel"; }

    const std::string& timeFormat() const { return timeFormat_; }
    void setTimeFormat(const std::string& timeFormat);
    double countDownTime() const { return countDownTime_; }
    void setCountDownTime(double seconds);

    // Starts (or restarts) the count from countDownTime().
    void start();
    // Stops the count where it is; the completion does not run.
    void stop();
    bool isCounting() const { return timer_ != nullptr; }
    // Whole seconds left (rounded up); 0 once the count has ended.
    int remainingSeconds() const;

    // Runs once when the count reaches zero.
    std::function<void(CountdownLabel&)> completion;

    // The format filled with the seconds.
    static std::string format(const std::string& timeFormat, int seconds);

private:
    void tick();
    int secondsLeft() const;
    void showRemaining();

    std::string timeFormat_ = "HH:mm:ss";
    double countDownTime_ = 0;
    double endsAt_ = 0;
    std::shared_ptr<fnd::Timer> timer_;
};

}  // namespace ui
