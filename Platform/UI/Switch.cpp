#include "Platform/UI/Switch.h"

namespace ui {

// The phone's switch has a fixed size.
Switch::Switch(const gfx::Rect& frame) : Control({frame.origin, {51, 31}}) {}

std::shared_ptr<Switch> Switch::create(const gfx::Rect& frame) { return std::make_shared<Switch>(frame); }

void Switch::touchUpInside(gfx::Point) {
    on_ = !on_;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

}  // namespace ui
