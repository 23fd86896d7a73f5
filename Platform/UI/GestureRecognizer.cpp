/*
 * Moves a recognizer between states on request and fires its actions, all of which are stored
 * under event bit 1. moveTo() separates starting states from running ones. When starting, it goes
 * through mayBegin(), which checks the enabled flag, the attached view, the recognizer it must
 * wait for and the delegate.
 */
#include "Platform/UI/GestureRecognizer.h"

#include "Platform/UI/View.h"

namespace ui {

gfx::Point GestureRecognizer::locationInView(const View* inView) const {
    auto v = view();
    // Without a view, or with no other view asked for, the stored point is returned unconverted.
    if (!v || !inView || inView == v.get()) return location_;
    return v->convertPointTo(location_, inView);
}

bool GestureRecognizer::mayBegin(gfx::Point location) {
    if (!enabled_ || !view()) return false;
    if (auto other = mustFail_.lock()) {
        auto s = other->state();
        if (s == GestureState::Began || s == GestureState::Changed) return false;
    }
    auto d = delegate();
    if (d && !d->gestureRecognizerShouldReceiveTouch(*this, location)) return false;
    // The location is stored between the two delegate questions, so shouldBegin already sees the
    // new point.
    location_ = location;
    if (d && !d->gestureRecognizerShouldBegin(*this)) return false;
    return true;
}

bool GestureRecognizer::moveTo(GestureState state, gfx::Point location) {
    // Ended, Cancelled and Failed count as starting states, so a new gesture can begin without
    // calling reset().
    bool starting = state_ == GestureState::Possible || state_ == GestureState::Ended ||
                    state_ == GestureState::Cancelled || state_ == GestureState::Failed;
    if (starting) {
        if (state == GestureState::Changed) return false;
        if (state == GestureState::Failed || state == GestureState::Cancelled) {
            state_ = state;
            return false;
        }
        if (!mayBegin(location)) {
            state_ = GestureState::Failed;
            return false;
        }
    } else if (!enabled_) {
        // A running gesture on a disabled recognizer ends as Cancelled, and its actions still
        // fire.
        state = GestureState::Cancelled;
    }
    location_ = location;
    state_ = state;
    auto keep = shared_from_this();
    actions_.send(*this, 1u);
    return true;
}

}  // namespace ui
