/*
 * Scrolling moves the view's bounds origin, which is the content offset, and each real change asks
 * for layout and reports did-scroll. A drag runs in three steps. beginDragging records the start
 * offset, dragTo moves relative to it, and endDragging settles the content at the resting offset:
 * clamped to the inset-adjusted range, and snapped to whole pages when paging is on. Every
 * notification goes to the delegate first, then to the observers still alive.
 */
#include "Platform/UI/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/RunLoop.h"

namespace ui {

// Clipping is switched on so content outside the current offset window is not drawn.
ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) { setClipsToBounds(true); }

std::shared_ptr<ScrollView> ScrollView::create(const gfx::Rect& frame) { return std::make_shared<ScrollView>(frame); }

template <class F>
void ScrollView::tell(F call) {
    // Expired entries are pruned before the walk, and the walk runs over a copy so an observer
    // that adds or removes observers during its call does not disturb the loop.
    if (auto d = delegate()) call(*d);
    std::erase_if(observers_, [](auto& o) { return o.expired(); });
    for (auto& weak : std::vector(observers_))
        if (auto o = weak.lock()) call(*o);
}

void ScrollView::removeObserver(const ScrollViewObserver* observer) {
    // Drops the matching entry together with any expired ones; an observer not in the list leaves
    // only the pruning.
    std::erase_if(observers_, [observer](auto& o) { return o.expired() || o.lock().get() == observer; });
}

void ScrollView::setContentSize(gfx::Size s) {
    // An unchanged size sends nothing; a change goes to observers only, since the plain delegate
    // has no content-size call.
    if (s == contentSize_) return;
    contentSize_ = s;
    std::erase_if(observers_, [](auto& o) { return o.expired(); });
    for (auto& weak : std::vector(observers_))
        if (auto o = weak.lock()) o->scrollViewDidChangeContentSize(*this);
}

void ScrollView::didScroll() {
    tell([this](ScrollViewDelegate& d) { d.scrollViewDidScroll(*this); });
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    // The bounds are set even when the offset is the same, but layout and did-scroll happen only
    // on a real change.
    bool moved = offset != contentOffset();
    setBounds({offset, bounds().size});
    if (moved) {
        setNeedsLayout();
        didScroll();
    }
    // The offset jumps at once; only the end-of-animation message waits, and it is sent even when
    // nothing moved. The weak pointer lets a view freed in the meantime skip the message.
    if (animated) {
        std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
        fnd::RunLoop::main().after(0.3, [weak] {
            if (auto self = weak.lock())
                self->tell([&](ScrollViewDelegate& d) { d.scrollViewDidEndScrollingAnimation(*self); });
        });
    }
}

gfx::Point ScrollView::minimumOffset() const { return {-contentInset_.left, -contentInset_.top}; }

// Content 375 x 1000 in bounds 375 x 667 with no insets gives a maximum of (0, 333); content
// shorter than the bounds falls back to the minimum, so the range never inverts for std::clamp.
gfx::Point ScrollView::maximumOffset() const {
    gfx::Point lo = minimumOffset();
    double w = contentSize_.width + contentInset_.right - bounds().width();
    double h = contentSize_.height + contentInset_.bottom - bounds().height();
    return {std::max(lo.x, w), std::max(lo.y, h)};
}

gfx::Point ScrollView::clamped(gfx::Point p) const {
    gfx::Point lo = minimumOffset(), hi = maximumOffset();
    return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)};
}

// Moves only as far as needed to show the rect, and a rect taller than the bounds shows its top.
// Offset y 0, height 667, rect from 700 to 744: y becomes 744 - 667 = 77.
void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    gfx::Point o = contentOffset();
    gfx::Rect b = bounds();
    if (rect.minX() < o.x) o.x = rect.minX();
    else if (rect.maxX() > o.x + b.width()) o.x = rect.maxX() - b.width();
    if (rect.minY() < o.y) o.y = rect.minY();
    else if (rect.maxY() > o.y + b.height()) o.y = rect.maxY() - b.height();
    setContentOffset(clamped(o), animated);
}

gfx::Point ScrollView::restingOffset(gfx::Point p) const {
    gfx::Point rest = clamped(p);
    if (paging_) {
        double w = bounds().width(), h = bounds().height();
        // Width 375, x 500: 500 / 375 rounds to 1, so x rests at 375. The second clamp catches a
        // page rounded up past the maximum.
        if (w > 0) rest.x = std::round(rest.x / w) * w;
        if (h > 0) rest.y = std::round(rest.y / h) * h;
        rest = clamped(rest);
    }
    return rest;
}

void ScrollView::beginDragging() {
    // A second begin during a drag is ignored, so the start offset stays from the first.
    if (!scrollEnabled_ || dragging_) return;
    dragging_ = true;
    dragStart_ = contentOffset();
    tell([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDragging(*this); });
}

void ScrollView::dragTo(gfx::Point delta) {
    if (!dragging_) return;
    // The delta is measured from the start, not added up: two dragTo({0, 50}) calls leave the
    // offset 50 from where the drag began.
    gfx::Point moved{dragStart_.x + delta.x, dragStart_.y + delta.y};
    // When bouncing, the offset may pass the edges; endDragging then pulls it back to a resting
    // offset.
    if (!bounces_) moved = clamped(moved);
    setContentOffset(moved);
}

void ScrollView::endDragging() {
    if (!dragging_) return;
    // Holds the view alive while delegates and observers run, since one of them may drop the last
    // other reference.
    auto keep = shared_from_this();
    gfx::Point moved = contentOffset();
    // Deceleration is reported only when the release point is not already a resting offset.
    bool decelerate = restingOffset(moved) != moved;
    // Cleared before telling, so listeners see isDragging false.
    dragging_ = false;
    tell([&](ScrollViewDelegate& d) { d.scrollViewDidEndDragging(*this, decelerate); });
    if (!decelerate) return;
    tell([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDecelerating(*this); });
    // where the content settles is asked again: a refresh control may have changed the insets
    setContentOffset(restingOffset(contentOffset()));
    tell([this](ScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(*this); });
}

void ScrollView::drag(gfx::Point delta) {
    if (!scrollEnabled_) return;
    auto keep = shared_from_this();
    beginDragging();
    dragTo(delta);
    endDragging();
}

}  // namespace ui
