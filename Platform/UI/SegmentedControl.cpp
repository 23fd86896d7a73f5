/*
 * Keeps segment titles and the selected index; segments split the bounds width equally, and a tap
 * selects the segment whose frame contains it. Out-of-range indexes are ignored for titles, moved
 * to the end for inserts and turned into NoSegment for selection.
 */
#include "Platform/UI/SegmentedControl.h"

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items, const gfx::Rect& frame)
    : Control(frame), titles_(std::move(items)) {}

std::shared_ptr<SegmentedControl> SegmentedControl::create(std::vector<std::string> items, const gfx::Rect& frame) {
    return std::make_shared<SegmentedControl>(std::move(items), frame);
}

void SegmentedControl::setTitle(const std::string& t, size_t i) {
    if (i < titles_.size()) titles_[i] = t;
}

void SegmentedControl::insertSegment(const std::string& title, size_t at) {
    // An index past the end appends; the selected index is left as it is.
    titles_.insert(titles_.begin() + std::min(at, titles_.size()), title);
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = NoSegment;
}

void SegmentedControl::setSelectedSegmentIndex(int i) {
    // With 3 titles, 5 or -3 both give NoSegment.
    selected_ = (i >= 0 && size_t(i) < titles_.size()) ? i : NoSegment;
}

gfx::Rect SegmentedControl::frameOfSegment(size_t i) const {
    // No segments gives an empty rect and avoids dividing by zero; width 300 with 3 titles puts
    // segment 2 at x 200, 100 wide.
    if (titles_.empty()) return {};
    double w = bounds().width() / titles_.size();
    return {w * i, 0, w, bounds().height()};
}

gfx::Color SegmentedControl::titleColor(unsigned state) const {
    // Any state with the Selected bit uses the selected colour, white until set; every other state
    // uses the normal one.
    if (state & ControlState::Selected) return hasSelectedColor_ ? selectedColor_ : gfx::Color::whiteColor();
    return hasNormalColor_ ? normalColor_ : tintColor();
}

void SegmentedControl::setTitleColor(const gfx::Color& c, unsigned state) {
    if (state & ControlState::Selected) {
        selectedColor_ = c;
        hasSelectedColor_ = true;
    } else {
        normalColor_ = c;
        hasNormalColor_ = true;
    }
}

bool SegmentedControl::handleTap(gfx::Point p) {
    if (!isEnabled() || titles_.empty()) return false;
    for (size_t i = 0; i < titles_.size(); ++i) {
        if (!frameOfSegment(i).contains(p)) continue;
        // Events go out as touch-down, then value-changed only if the selection moved, then
        // touch-up-inside; a tap on the selected segment sends no value-changed.
        sendActionsForControlEvents(ControlEvent::TouchDown);
        bool changed = selected_ != int(i);
        selected_ = int(i);
        if (changed) sendActionsForControlEvents(ControlEvent::ValueChanged);
        sendActionsForControlEvents(ControlEvent::TouchUpInside);
        return true;
    }
    return false;
}

}  // namespace ui
