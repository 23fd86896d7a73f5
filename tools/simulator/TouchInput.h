#pragma once
// Turns one finger (the mouse) on the key window into what the phone would deliver: a press
// highlights the control under it, a release there is a tap (the control's touch up inside,
// a tap recognizer, or the view's own tap handling such as a table row or a field taking the
// keyboard), and a press held in place is a long press. A drag goes to the innermost thing
// under the finger that moves with it: a pan recognizer, a picker's wheel (turned row by row),
// or a scroll view that can move that way (the content follows the finger; pulled past its top
// it refreshes); a swipe recognizer takes a quick stroke when it is let go. Only a drag that
// starts at the left edge and moves mostly sideways is the swipe back. The mouse wheel scrolls
// the view under the pointer or turns the wheel of a picker. Points are in the key window's
// coordinates.

#include <memory>

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/UITestDriver.h"

namespace ui {
class Control;
class GestureRecognizer;
class ScrollView;
class View;
}  // namespace ui

class TouchInput {
public:
    static constexpr double kLongPressSeconds = 0.5;
    static constexpr double kMoveSlop = 10;       // points a finger may wander and still tap
    static constexpr double kEdgeWidth = 20;      // where the swipe back starts
    static constexpr double kEdgeSwipeLength = 60; // how far it must go to pop the screen
    static constexpr double kWheelStep = 40;      // points one notch of the mouse wheel scrolls

    void press(gfx::Point point, double now);
    void move(gfx::Point point);
    void release(gfx::Point point);
    // Called while the run loop turns: starts the long press once the finger stayed long enough.
    void tick(double now);
    // The mouse wheel turned by `notches` (positive: towards the user, the content moves up;
    // x: to the right) with the pointer at `point`. Answers whether anything moved.
    bool wheel(gfx::Point point, gfx::Point notches);

    bool isPressed() const { return pressed_; }

private:
    // What a drag moves, decided when the finger first leaves its slop.
    enum class DragTarget { Nothing, Pan, EdgeSwipe, Scroll, PickerWheel, Swipe };

    std::shared_ptr<ui::View> hitAt(gfx::Point point) const;
    void tapAlongChain(gfx::Point point);
    bool beginLongPress();
    void beginDrag(gfx::Point moved);
    bool beginEdgeSwipe();
    void followDrag(gfx::Point point);
    // `point`: where the drag ends on the screen; `lifted`: where the finger left (maybe off it).
    void finishDrag(gfx::Point point, gfx::Point lifted);
    int pickerRows(gfx::Point point) const;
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
    std::weak_ptr<ui::GestureRecognizer> longPress_;
    // the drag in progress
    DragTarget dragTarget_ = DragTarget::Nothing;
    std::weak_ptr<ui::GestureRecognizer> pan_;
    std::weak_ptr<ui::ScrollView> scroll_;
    gfx::Point scrollAxes_;  // 1 along the axes the scroll view follows, else 0
    std::weak_ptr<ui::View> picker_;
    int pickerWheel_ = -1;
    std::weak_ptr<ui::View> swipeView_;
};
