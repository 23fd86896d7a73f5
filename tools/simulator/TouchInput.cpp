#include "tools/simulator/TouchInput.h"

#include <cmath>
#include <vector>

#include "Platform/UI/Control.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

namespace {

double distance(gfx::Point a, gfx::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Controls that take a tap as a whole (a field takes the keyboard, a segment is chosen) get
// it when the finger lifts; the others are tracked from touch down to touch up.
bool tracksTouches(const ui::Control& control) {
    return !dynamic_cast<const ui::TextField*>(&control) && !dynamic_cast<const ui::SegmentedControl*>(&control);
}

template <class Recognizer>
std::vector<std::shared_ptr<ui::GestureRecognizer>> recognizersOf(const ui::View& view) {
    std::vector<std::shared_ptr<ui::GestureRecognizer>> found;
    for (auto& g : view.gestureRecognizers())
        if (std::dynamic_pointer_cast<Recognizer>(g) && g->isEnabled()) found.push_back(g);
    return found;
}

ui::SwipeDirection directionOf(gfx::Point moved) {
    if (std::abs(moved.x) >= std::abs(moved.y))
        return moved.x >= 0 ? ui::SwipeDirection::Right : ui::SwipeDirection::Left;
    return moved.y >= 0 ? ui::SwipeDirection::Down : ui::SwipeDirection::Up;
}

}  // namespace

std::shared_ptr<ui::View> TouchInput::hitAt(gfx::Point point) const {
    auto window = driver_.window();
    if (!window) return nullptr;
    window->layoutIfNeeded();
    return window->hitTest(point);
}

gfx::Point TouchInput::localPoint(const std::shared_ptr<ui::View>& view, gfx::Point point) const {
    return view->convertPointFrom(point, driver_.window().get());
}

void TouchInput::press(gfx::Point point, double now) {
    pressed_ = true;
    dragging_ = false;
    longPressing_ = false;
    pressTime_ = now;
    start_ = last_ = point;
    control_.reset();
    pan_.reset();
    longPress_.reset();
    auto hit = hitAt(point);
    hit_ = hit;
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
    if (longPressing_) {
        if (auto g = longPress_.lock(); g && g->view()) g->moveTo(ui::GestureState::Changed, localPoint(g->view(), point));
        return;
    }
    if (!dragging_ && distance(point, start_) > kMoveSlop) {
        dragging_ = true;
        auto hit = hit_.lock();
        for (auto v = hit; v; v = v->superview()) {
            auto pans = recognizersOf<ui::PanGestureRecognizer>(*v);
            if (pans.empty()) continue;
            auto pan = std::static_pointer_cast<ui::PanGestureRecognizer>(pans.front());
            pan->setTranslation({0, 0});
            if (pan->moveTo(ui::GestureState::Began, localPoint(v, start_))) pan_ = pan;
            break;
        }
    }
    if (auto control = control_.lock()) control->touchMoved(localPoint(control, point));
    if (auto pan = std::static_pointer_cast<ui::PanGestureRecognizer>(pan_.lock()); pan && pan->view()) {
        pan->setTranslation({point.x - start_.x, point.y - start_.y});
        pan->moveTo(ui::GestureState::Changed, localPoint(pan->view(), point));
    }
}

void TouchInput::tick(double now) {
    if (!pressed_ || dragging_ || longPressing_ || now - pressTime_ < kLongPressSeconds) return;
    longPressing_ = beginLongPress();
    // Only one try per press: a finger held on a plain button stays a button press.
    if (!longPressing_) pressTime_ = now + 1e9;
}

bool TouchInput::beginLongPress() {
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

void TouchInput::release(gfx::Point point) {
    if (!pressed_) return;
    move(point);
    pressed_ = false;
    if (longPressing_) {
        if (auto g = longPress_.lock()) {
            if (g->view()) g->moveTo(ui::GestureState::Ended, localPoint(g->view(), point));
            g->reset();
        }
        longPressing_ = false;
        return;
    }
    if (dragging_) {
        bool taken = finishDrag(point);
        if (auto control = control_.lock()) {
            if (taken) control->touchCancelled();
            else control->touchEnded(localPoint(control, point));
        }
        return;
    }
    tapAlongChain(point);
}

// As the test driver's tap, at the finger's point: tap recognizers from the view under the
// finger outwards, the tracked control's touch up, or a view that handles taps.
void TouchInput::tapAlongChain(gfx::Point point) {
    auto control = control_.lock();
    control_.reset();
    bool fired = false;
    for (auto v = hit_.lock(); v; v = v->superview()) {
        gfx::Point local = localPoint(v, point);
        bool cancels = false;
        for (auto& g : recognizersOf<ui::TapGestureRecognizer>(*v)) {
            if (g->recognize(local)) {
                fired = true;
                cancels = cancels || g->cancelsTouchesInView();
            }
            g->reset();
        }
        if (cancels) break;
        if (control && v == control) {
            control->touchEnded(local);
            return;
        }
        if (v->handleTap(local) || fired) break;
    }
    if (control) control->touchCancelled();
}

bool TouchInput::finishDrag(gfx::Point point) {
    gfx::Point moved{point.x - start_.x, point.y - start_.y};
    if (auto pan = pan_.lock()) {
        if (pan->view()) pan->moveTo(ui::GestureState::Ended, localPoint(pan->view(), point));
        pan->reset();
        pan_.reset();
        return true;
    }
    if (start_.x < kEdgeWidth && moved.x > kEdgeSwipeLength && driver_.swipeBack()) return true;
    auto direction = directionOf(moved);
    for (auto v = hit_.lock(); v; v = v->superview()) {
        for (auto& g : recognizersOf<ui::SwipeGestureRecognizer>(*v)) {
            auto swipe = std::static_pointer_cast<ui::SwipeGestureRecognizer>(g);
            if ((static_cast<int>(swipe->direction) & static_cast<int>(direction)) == 0) continue;
            bool sent = swipe->recognize(localPoint(v, start_));
            swipe->reset();
            if (sent) return true;
        }
        auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        // The content follows the finger along the axes it can scroll.
        gfx::Size content = scroll->contentSize();
        gfx::Size visible = scroll->bounds().size;
        bool horizontal = content.width > visible.width;
        bool vertical = content.height > visible.height || !horizontal;
        scroll->drag({horizontal ? -moved.x : 0, vertical ? -moved.y : 0});
        return true;
    }
    return false;
}
