#pragma once
// Turns one finger (the mouse) on the key window into what the phone would deliver: a press
// highlights the control under it, a release there is a tap (the control's touch up inside,
// a tap recognizer, or the view's own tap handling such as a table row or a field taking the
// keyboard), a drag pans, swipes or scrolls, a drag from the left edge is the swipe back, and
// a press held in place is a long press. Points are in the key window's coordinates.

#include <memory>

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/UITestDriver.h"

namespace ui {
class Control;
class GestureRecognizer;
class View;
}  // namespace ui

class TouchInput {
public:
    static constexpr double kLongPressSeconds = 0.5;
    static constexpr double kMoveSlop = 10;      // points a finger may wander and still tap
    static constexpr double kEdgeWidth = 20;     // where the swipe back starts
    static constexpr double kEdgeSwipeLength = 60;

    void press(gfx::Point point, double now);
    void move(gfx::Point point);
    void release(gfx::Point point);
    // Called while the run loop turns: starts the long press once the finger stayed long enough.
    void tick(double now);

    bool isPressed() const { return pressed_; }

private:
    std::shared_ptr<ui::View> hitAt(gfx::Point point) const;
    void tapAlongChain(gfx::Point point);
    bool beginLongPress();
    bool finishDrag(gfx::Point point);
    gfx::Point localPoint(const std::shared_ptr<ui::View>& view, gfx::Point point) const;

    ui::UITestDriver driver_;
    bool pressed_ = false;
    bool dragging_ = false;
    bool longPressing_ = false;
    double pressTime_ = 0;
    gfx::Point start_;
    gfx::Point last_;
    std::weak_ptr<ui::View> hit_;
    std::weak_ptr<ui::Control> control_;
    std::weak_ptr<ui::GestureRecognizer> pan_;
    std::weak_ptr<ui::GestureRecognizer> longPress_;
};
