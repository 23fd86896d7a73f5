/*
 * Counts whole seconds down against the main run loop's clock. start() fixes the end time, a
 * repeating one-second timer calls tick(), and each tick rewrites the text through format(). When
 * no seconds remain, the count stops and the completion runs. timer_ doubles as the counting flag,
 * so stop(), the end of the count and the destructor all end it by invalidating the timer.
 */
#include "Platform/UI/CountdownLabel.h"

#include <cmath>

namespace ui {

namespace {

std::string twoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

}  // namespace

CountdownLabel::CountdownLabel(const gfx::Rect& frame) : Label(frame) {}

CountdownLabel::~CountdownLabel() {
    if (timer_) timer_->invalidate();
}

std::shared_ptr<CountdownLabel> CountdownLabel::create(const gfx::Rect& frame) {
    return std::make_shared<CountdownLabel>(frame);
}

void CountdownLabel::setTimeFormat(const std::string& timeFormat) {
    timeFormat_ = timeFormat;
    // While counting, the new format shows the live remainder. Otherwise it shows the set time
    // rounded up, so 90.2 seconds shows as 91.
    setText(format(timeFormat_, isCounting() ? secondsLeft() : static_cast<int>(std::ceil(countDownTime_))));
}

void CountdownLabel::setCountDownTime(double seconds) {
    countDownTime_ = seconds < 0 ? 0 : seconds;
    if (!isCounting()) setText(format(timeFormat_, static_cast<int>(std::ceil(countDownTime_))));
}

void CountdownLabel::start() {
    // Stopping first lets a restart replace the running timer instead of adding a second one.
    stop();
    endsAt_ = fnd::RunLoop::main().now() + countDownTime_;
    showRemaining();
    // A zero time completes at once and starts no timer, so isCounting() stays false.
    if (countDownTime_ <= 0) {
        if (completion) completion(*this);
        return;
    }
    // The timer holds only a weak reference, so once the label is gone the next fire invalidates
    // the timer.
    timer_ = fnd::Timer::scheduled(1.0, true, [weak = weakSelf<CountdownLabel>()](fnd::Timer& timer) {
        if (auto self = weak.lock())
            self->tick();
        else
            timer.invalidate();
    });
}

void CountdownLabel::stop() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

int CountdownLabel::remainingSeconds() const {
    return isCounting() ? secondsLeft() : 0;
}

int CountdownLabel::secondsLeft() const {
    const double left = endsAt_ - fnd::RunLoop::main().now();
    // The tiny offset keeps floating noise from rounding up a whole second: 2.0000000001 left
    // shows 2, while 119.3 left shows 120.
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

void CountdownLabel::tick() {
    showRemaining();
    if (secondsLeft() > 0) return;
    stop();
    // The completion may remove this label from its superview; keep it alive until it returns.
    auto keep = sharedSelf<CountdownLabel>();
    if (completion) completion(*this);
}

void CountdownLabel::showRemaining() {
    setText(format(timeFormat_, secondsLeft()));
}

std::string CountdownLabel::format(const std::string& timeFormat, int seconds) {
    if (seconds < 0) seconds = 0;
    std::string out;
    for (size_t i = 0; i < timeFormat.size();) {
        const std::string pair = timeFormat.substr(i, 2);
        if (pair == "HH") {
            // Hours are not wrapped at 24, so 360000 seconds gives "100". Through "HH:mm:ss", 3725
            // seconds gives "01:02:05".
            out += twoDigits(seconds / 3600);
        } else if (pair == "mm") {
            out += twoDigits(seconds / 60 % 60);
        } else if (pair == "ss") {
            out += twoDigits(seconds % 60);
        } else {
            out += timeFormat[i++];
            continue;
        }
        i += 2;
    }
    return out;
}

}  // namespace ui
