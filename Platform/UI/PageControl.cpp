/*
 * Keeps the current page clamped to the page count and turns a tap into a one-page step, sending
 * ValueChanged only when the page actually moves.
 */
#include "Platform/UI/PageControl.h"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int p) { current_ = std::clamp(p, 0, std::max(0, pages_ - 1)); }

void PageControl::touchUpInside(gfx::Point p) {
    int before = current_;
    setCurrentPage(p.x >= bounds().width() / 2 ? current_ + 1 : current_ - 1);
    if (current_ != before) sendActionsForControlEvents(ControlEvent::ValueChanged);
}

}  // namespace ui
