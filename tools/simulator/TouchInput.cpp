/*
 * Turns a single mouse finger into the UI's touch model. A press records the view under the finger
 * and the control that tracks the touch; the first move past a slop distance decides once what the
 * drag belongs to (edge swipe, pan, swipe, picker wheel or scroll view); a tick turns a held,
 * unmoved press into a long press; and a release ends whichever of these is under way or else
 * offers a tap along the view chain. Views, recognizers and controls are held weakly, so one that
 * disappears mid-gesture is skipped. Calls come as press, any moves and ticks, then release; the
 * wheel acts only while no finger is down.
 */
#include "tools/simulator/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/UI/Control.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/ScreenEdgePanGestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Wheels.h"
#include "Platform/UI/Window.h"

namespace {

double distance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

gfx::Point difference(gfx::Point to, gfx::Point from) { return {to.x - from.x, to.y - from.y}; }

// Controls that take a tap as a whole (a field takes the keyboard, a segment is chosen, a
// date wheel turns) get it when the finger lifts; the others are tracked from touch down to
// touch up.
bool tracksTouches(const ui::Control& control) {
    // Text fields, segmented controls and date pickers answer false, so press() leaves no tracked
    // control and they get the tap through tapAlongChain().
    return !dynamic_cast<const ui::TextField*>(&control) && !dynamic_cast<const ui::SegmentedControl*>(&control) &&
           !dynamic_cast<const ui::DatePicker*>(&control);
}

template <class Recognizer>
std::vector<std::shared_ptr<Recognizer>> recognizersOf(const ui::View& view) {
    std::vector<std::shared_ptr<Recognizer>> found;
    for (auto& g : view.gestureRecognizers())
        if (auto r = std::dynamic_pointer_cast<Recognizer>(g); r && r->isEnabled()) found.push_back(r);
    return found;
}

bool isEdgeSwipe(const ui::GestureRecognizer& g) {
    return dynamic_cast<const ui::ScreenEdgePanGestureRecognizer*>(&g) != nullptr;
}

ui::SwipeDirection directionOf(gfx::Point moved) {
    // Ties go horizontal: a move of (3,-3) is Right, and no movement at all also counts as Right.
    if (std::abs(moved.x) >= std::abs(moved.y))
        return moved.x >= 0 ? ui::SwipeDirection::Right : ui::SwipeDirection::Left;
    return moved.y >= 0 ? ui::SwipeDirection::Down : ui::SwipeDirection::Up;
}

// The axes along which the content follows a finger: those with room to move, else
// vertically (a short list still bounces, so it can be pulled to refresh).
gfx::Point scrollAxes(const ui::ScrollView& scroll) {
    gfx::Point lo = scroll.minimumOffset(), hi = scroll.maximumOffset();
    bool horizontal = hi.x > lo.x || scroll.alwaysBounceHorizontal;
    // A list whose content fits on both axes and sets neither bounce flag still follows
    // vertically.
    bool vertical = hi.y > lo.y || scroll.alwaysBounceVertical || !horizontal;
    return {horizontal ? 1.0 : 0.0, vertical ? 1.0 : 0.0};
}

}  // namespace

std::shared_ptr<ui::View> TouchInput::hitAt(gfx::Point point) const {
    auto window = driver_.window();
    if (!window) return nullptr;
    // Layout runs first so the hit test sees current frames.
    window->layoutIfNeeded();
    return window->hitTest(point);
}

gfx::Point TouchInput::localPoint(const std::shared_ptr<ui::View>& view, gfx::Point point) const {
    return view->convertPointFrom(point, driver_.window().get());
}

void TouchInput::press(gfx::Point point, double now) {
    // Every press clears what the previous gesture left behind.
    pressed_ = true;
    dragging_ = false;
    longPressing_ = false;
    pressTime_ = now;
    start_ = last_ = point;
    control_.reset();
    longPress_.reset();
    dragTarget_ = DragTarget::Nothing;
    pan_.reset();
    scroll_.reset();
    picker_.reset();
    swipeView_.reset();
    auto hit = hitAt(point);
    hit_ = hit;
    // From the hit view outwards: a view with tap recognizers ends the search with no tracked
    // control, and the first control found ends it whether or not it accepts the touch.
    for (auto v = hit; v; v = v->superview()) {
        if (!recognizersOf<ui::TapGestureRecognizer>(*v).empty()) break;
        if (auto control = std::dynamic_pointer_cast<ui::Control>(v)) {
            if (control->isEnabled() && tracksTouches(*control) && control->touchBegan(localPoint(control, point)))
                control_ = control;
            break;
        }
    }
}

void TouchInput::move(gfx::Point point) {
    if (!pressed_) return;
    last_ = point;
    // While long pressing, moves only update the long-press recognizer; no drag or control sees
    // them.
    if (longPressing_) {
        if (auto g = longPress_.lock(); g && g->view()) g->moveTo(ui::GestureState::Changed, localPoint(g->view(), point));
        return;
    }
    // The drag's owner is chosen once, from the first move beyond the slop distance, using that
    // displacement.
    if (!dragging_ && distance(point, start_) > kMoveSlop) {
        dragging_ = true;
        beginDrag(difference(point, start_));
        // Whatever moves with the finger takes the touch from the control under it.
        bool taken = dragTarget_ != DragTarget::Nothing && dragTarget_ != DragTarget::Swipe;
        if (auto control = control_.lock(); control && taken) {
            control->touchCancelled();
            control_.reset();
        }
    }
    // A control still tracked, also during a swipe drag, follows every move.
    if (auto control = control_.lock()) control->touchMoved(localPoint(control, point));
    if (dragging_) followDrag(point);
}

void TouchInput::tick(double now) {
    // A long press is tried only once the finger has been down, still and not yet long pressing,
    // for the long-press time.
    if (!pressed_ || dragging_ || longPressing_ || now - pressTime_ < kLongPressSeconds) return;
    longPressing_ = beginLongPress();
    // Only one try per press: a finger held on a plain button stays a button press.
    if (!longPressing_) pressTime_ = now + 1e9;
}

bool TouchInput::beginLongPress() {
    // From the hit view outwards, the first recognizer that accepts Began at the press point wins
    // and takes the touch from the tracked control.
    for (auto v = hit_.lock(); v; v = v->superview()) {
        for (auto& g : recognizersOf<ui::LongPressGestureRecognizer>(*v)) {
            if (!g->moveTo(ui::GestureState::Began, localPoint(v, start_))) continue;
            longPress_ = g;
            if (auto control = control_.lock()) control->touchCancelled();
            control_.reset();
            return true;
        }
    }
    return false;
}

bool TouchInput::beginEdgeSwipe() {
    for (auto v = hit_.lock(); v; v = v->superview()) {
        for (auto& pan : recognizersOf<ui::ScreenEdgePanGestureRecognizer>(*v)) {
            // Only left-edge recognizers take part; the translation is zeroed so the gesture is
            // measured from the press.
            if (pan->edges != ui::RectEdge::Left) continue;
            pan->setTranslation({0, 0});
            if (pan->moveTo(ui::GestureState::Began, localPoint(v, start_))) {
                pan_ = pan;
                return true;
            }
        }
    }
    return false;
}

// The innermost view under the finger that moves this way takes the drag.
void TouchInput::beginDrag(gfx::Point moved) {
    // Order matters: an edge swipe first, when the press was within the edge width and the move
    // goes right; then, per view from the innermost out, a pan, a swipe in this direction, a
    // picker wheel for upright moves, and a scroll view that can move this way. Nothing found
    // leaves the drag with no owner.
    const bool sideways = std::abs(moved.x) > std::abs(moved.y);
    if (start_.x < kEdgeWidth && sideways && moved.x > 0 && beginEdgeSwipe()) {
        dragTarget_ = DragTarget::EdgeSwipe;
        return;
    }
    const auto direction = directionOf(moved);
    for (auto v = hit_.lock(); v; v = v->superview()) {
        for (auto& pan : recognizersOf<ui::PanGestureRecognizer>(*v)) {
            // Edge-pan recognizers start only through beginEdgeSwipe(), never as ordinary pans.
            if (isEdgeSwipe(*pan)) continue;
            pan->setTranslation({0, 0});
            if (pan->moveTo(ui::GestureState::Began, localPoint(v, start_))) {
                pan_ = pan;
                dragTarget_ = DragTarget::Pan;
                return;
            }
        }
        for (auto& swipe : recognizersOf<ui::SwipeGestureRecognizer>(*v)) {
            // A bit test on the directions: a recognizer for Left and Right both takes a rightward
            // drag.
            if ((static_cast<int>(swipe->direction) & static_cast<int>(direction)) == 0) continue;
            swipeView_ = v;
            dragTarget_ = DragTarget::Swipe;
            return;
        }
        // A press off every wheel (a negative index) lets the same view still be tried as a scroll
        // view.
        if (auto wheels = dynamic_cast<ui::Wheels*>(v.get()); wheels && !sideways) {
            int wheel = wheels->wheelAt(localPoint(v, start_));
            if (wheel >= 0) {
                picker_ = v;
                pickerWheel_ = wheel;
                dragTarget_ = DragTarget::PickerWheel;
                return;
            }
        }
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        gfx::Point axes = scrollAxes(*scroll);
        // A scroll view that cannot move along the drag's main axis is passed over, so an outer
        // one can take it, such as a vertical list around a horizontal pager.
        if (sideways ? axes.x == 0 : axes.y == 0) continue;
        scroll_ = scroll;
        scrollAxes_ = axes;
        scroll->beginDragging();
        dragTarget_ = DragTarget::Scroll;
        return;
    }
}

// Rows a picker's wheel has turned for the finger's movement so far (up: later rows).
int TouchInput::pickerRows(gfx::Point point) const {
    auto view = picker_.lock();
    auto wheels = dynamic_cast<ui::Wheels*>(view.get());
    if (!wheels) return 0;
    double height = wheels->wheelRowHeight(pickerWheel_);
    // Upward movement counts as later rows: starting at y 300 and reaching 236 with 32-point rows
    // is 64 / 32 = 2; 48 / 32 = 1.5 rounds to 2.
    return height > 0 ? int(std::lround((start_.y - point.y) / height)) : 0;
}

void TouchInput::followDrag(gfx::Point point) {
    gfx::Point moved = difference(point, start_);
    switch (dragTarget_) {
    case DragTarget::Pan:
    case DragTarget::EdgeSwipe:
        if (auto pan = std::static_pointer_cast<ui::PanGestureRecognizer>(pan_.lock()); pan && pan->view()) {
            // The translation is the whole movement since the press, not since the last move.
            pan->setTranslation(moved);
            pan->moveTo(ui::GestureState::Changed, localPoint(pan->view(), point));
        }
        break;
    case DragTarget::Scroll:
        // Content moves opposite to the offset: a finger down 50 points lowers the y offset by 50,
        // on the allowed axes only.
        if (auto scroll = scroll_.lock()) scroll->dragTo({-moved.x * scrollAxes_.x, -moved.y * scrollAxes_.y});
        break;
    case DragTarget::PickerWheel:
    // A picker wheel turns, and a swipe is judged, only on release.
    case DragTarget::Swipe:
    case DragTarget::Nothing:
        break;
    }
}

void TouchInput::release(gfx::Point point) {
    if (!pressed_) return;
    // A finger lifted off the screen ends a drag where it last was on it.
    auto window = driver_.window();
    // A lift off the screen, such as the simulator's point outside the phone, skips the final
    // move, so the drag ends at the last point on the screen.
    const bool onScreen = window && window->bounds().contains(point);
    if (onScreen) move(point);
    pressed_ = false;
    // A long press ends with its recognizer reset and no tap.
    if (longPressing_) {
        if (auto g = longPress_.lock()) {
            if (g->view()) g->moveTo(ui::GestureState::Ended, localPoint(g->view(), point));
            g->reset();
        }
        longPressing_ = false;
        return;
    }
    if (dragging_) {
        finishDrag(onScreen ? point : last_, point);
        return;
    }
    // Neither a drag nor a long press: the lift is a tap.
    tapAlongChain(point);
}

void TouchInput::finishDrag(gfx::Point point, gfx::Point lifted) {
    gfx::Point moved = difference(point, start_);
    // Whether the drag took the touch decides if the tracked control is cancelled or gets its
    // touch up at the lift point.
    bool taken = true;
    switch (dragTarget_) {
    case DragTarget::Pan:
    case DragTarget::EdgeSwipe:
        if (auto pan = std::static_pointer_cast<ui::PanGestureRecognizer>(pan_.lock())) {
            // The swipe back pops only when the finger went far enough; else the screen stays.
            bool pops = dragTarget_ == DragTarget::Pan || moved.x >= kEdgeSwipeLength;
            if (pan->view())
                pan->moveTo(pops ? ui::GestureState::Ended : ui::GestureState::Cancelled, localPoint(pan->view(), point));
            pan->reset();
        }
        break;
    case DragTarget::Scroll:
        if (auto scroll = scroll_.lock()) scroll->endDragging();
        break;
    case DragTarget::PickerWheel:
        if (auto view = picker_.lock())
            if (auto wheels = dynamic_cast<ui::Wheels*>(view.get())) wheels->turnWheel(pickerWheel_, pickerRows(point));
        break;
    case DragTarget::Swipe:
        taken = false;
        if (auto view = swipeView_.lock()) {
            for (auto& swipe : recognizersOf<ui::SwipeGestureRecognizer>(*view)) {
                // The direction is taken again from the whole movement and can differ from the one
                // that began the drag; if no matching recognizer fires, the control gets its touch
                // up.
                if ((static_cast<int>(swipe->direction) & static_cast<int>(directionOf(moved))) == 0) continue;
                bool sent = swipe->recognize(localPoint(view, start_));
                swipe->reset();
                if (sent) {
                    taken = swipe->cancelsTouchesInView();
                    break;
                }
            }
        }
        break;
    case DragTarget::Nothing:
        taken = false;
        break;
    }
    // Cleared so no later call acts on this drag's owner.
    dragTarget_ = DragTarget::Nothing;
    if (auto control = control_.lock()) {
        control_.reset();
        if (taken) control->touchCancelled();
        else control->touchEnded(localPoint(control, lifted));
    }
}

bool TouchInput::wheel(gfx::Point point, gfx::Point notches) {
    // Ignored while a finger is down or when nothing turned.
    if (pressed_ || (notches.x == 0 && notches.y == 0)) return false;
    const bool sideways = std::abs(notches.x) > std::abs(notches.y);
    for (auto v = hitAt(point); v; v = v->superview()) {
        if (auto wheels = dynamic_cast<ui::Wheels*>(v.get()); wheels && !sideways) {
            int wheel = wheels->wheelAt(localPoint(v, point));
            // Rows round away from zero, so 0.3 notches is one row and -0.3 is one row back; a
            // picker under the pointer takes precedence over a scroll view.
            int rows = int(notches.y > 0 ? std::ceil(notches.y) : std::floor(notches.y));
            if (wheel >= 0) return wheels->turnWheel(wheel, rows);
        }
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        // A list at its end lets the list around it scroll on.
        gfx::Point lo = scroll->minimumOffset(), hi = scroll->maximumOffset(), at = scroll->contentOffset();
        // A paging view moves a whole page per event; only the sign of the notches counts.
        gfx::Point step{notches.x * kWheelStep, notches.y * kWheelStep};
        if (scroll->isPagingEnabled()) {
            step = {notches.x == 0 ? 0 : std::copysign(scroll->bounds().width(), notches.x),
                    notches.y == 0 ? 0 : std::copysign(scroll->bounds().height(), notches.y)};
        }
        gfx::Point to{std::clamp(at.x + step.x, lo.x, hi.x), std::clamp(at.y + step.y, lo.y, hi.y)};
        // A list already at its end leaves the offset unchanged and the walk goes on to the list
        // around it.
        if (to == at) continue;
        scroll->drag(difference(to, at));
        return true;
    }
    return false;
}

// As the test driver's tap, at the finger's point: tap recognizers from the view under the
// finger outwards, the tracked control's touch up, or a view that handles taps.
void TouchInput::tapAlongChain(gfx::Point point) {
    // The tracked control is taken out first, so it cannot be ended twice.
    auto control = control_.lock();
    control_.reset();
    bool fired = false;
    for (auto v = hit_.lock(); v; v = v->superview()) {
        gfx::Point local = localPoint(v, point);
        const ui::TapTurn turn = ui::offerTapToRecognizers(*v, local);
        fired = fired || turn.recognized;
        // A recognizer ending the tap's turn stops the walk before any control or tap handler sees
        // it.
        if (turn.ended) break;
        if (control && v == control) {
            control->touchEnded(local);
            return;
        }
        if (v->handleTap(local)) break;
        // A recognizer that fired stops the walk once its view has also been offered the tap.
        if (fired) break;
    }
    // A walk that never reached the tracked control cancels it.
    if (control) control->touchCancelled();
}
