/*
 * Carries a control through a touch. touchBegan, touchMoved and then touchEnded or touchCancelled
 * turn points into control-event bits, keep the highlighted flag in step and pass the bits to the
 * action list. tracking_ links these calls, so moves and ends without a successful begin do
 * nothing. handleTap runs a begin and an end at one point.
 */
#include "Platform/UI/Control.h"

namespace ui {

void Control::sendActionsForControlEvents(unsigned events) {
    // An action may drop the last outside reference to this control, so holding one keeps it alive
    // until every action has run.
    auto keep = shared_from_this();
    actions_.send(*this, events);
}

unsigned Control::state() const {
    unsigned s = ControlState::Normal;
    if (highlighted_) s |= ControlState::Highlighted;
    if (!enabled_) s |= ControlState::Disabled;
    if (selected_) s |= ControlState::Selected;
    return s;
}

// A negative inset grows the bounds by 70 on every side, so a 44 by 44 button counts points from
// -70 to 114 on each axis as inside.
bool Control::isTouchInside(gfx::Point p) const { return bounds().insetBy(-70, -70).contains(p); }

bool Control::touchBegan(gfx::Point) {
    if (!enabled_) return false;
    tracking_ = true;
    lastInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void Control::touchMoved(gfx::Point p) {
    if (!tracking_) return;
    bool inside = isTouchInside(p);
    unsigned events = inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    // Crossing the edge adds enter or exit to the drag bit. Leaving gives
    // TouchDragOutside|TouchDragExit, which is 8|32 = 40.
    if (inside != lastInside_) events |= inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    lastInside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(events);
}

void Control::touchEnded(gfx::Point p) {
    if (!tracking_) return;
    tracking_ = false;
    bool inside = isTouchInside(p);
    setHighlighted(false);
    // The subclass hook runs before the actions, so they already see the toggled or chosen value.
    if (inside) touchUpInside(p);
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchCancelled() {
    if (!tracking_) return;
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

std::shared_ptr<View> Control::hitTest(gfx::Point p) {
    // A control takes the touch itself unless a subview of its own is a control.
    auto hit = View::hitTest(p);
    if (!hit || hit.get() == this) return hit;
    for (auto v = hit; v && v.get() != this; v = v->superview())
        if (std::dynamic_pointer_cast<Control>(v)) return hit;
    return shared_from_this();
}

bool Control::handleTap(gfx::Point p) {
    if (!touchBegan(p)) return false;
    touchEnded(p);
    return true;
}

}  // namespace ui
