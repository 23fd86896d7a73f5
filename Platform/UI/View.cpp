/*
 * Implements the view tree: views own their subviews through shared pointers, while each child
 * keeps a raw pointer back to its parent. attach is the single path for adding and reordering
 * subviews, and it sends the move notifications and marks the parent for layout. Coordinate
 * conversion and hit testing both turn frame and bounds origins into offsets, with bounds origins
 * acting as scroll offsets. One process-wide weak slot holds the first responder, which removal
 * and endEditing consult. animate applies changes at once and runs completions later on the main
 * run loop.
 */
#include "Platform/UI/View.h"

#include <algorithm>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/KeyboardHost.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {
// Function-local static, so there is one first responder for the whole process. Because it is
// weak, a destroyed view simply stops being first responder.
std::weak_ptr<View>& firstResponderSlot() {
    static std::weak_ptr<View> slot;
    return slot;
}
}  // namespace

View::View(const gfx::Rect& frame) : frame_(frame) {}

// Children may outlive their parent through other owners, so their raw back-pointers are cleared
// to stop them pointing at a freed view.
View::~View() {
    for (auto& sub : subviews_) sub->superview_ = nullptr;
}

// The raw parent pointer is promoted through weak_from_this, so a parent that is not owned by a
// shared pointer yields null.
std::shared_ptr<View> View::superview() const { return superview_ ? superview_->weak_from_this().lock() : nullptr; }

std::shared_ptr<View> View::create(const gfx::Rect& frame) { return std::make_shared<View>(frame); }

// Only a change of size needs layout; moving a view does not.
void View::setFrame(const gfx::Rect& frame) {
    bool resized = frame.size != frame_.size;
    frame_ = frame;
    if (resized) setNeedsLayout();
}

// The bounds origin is kept separately from the frame and acts as the scroll offset. A size change
// keeps the centre fixed: a 100x100 frame at (0,0) given 60x40 bounds moves its origin to (20,30).
void View::setBounds(const gfx::Rect& bounds) {
    boundsOrigin_ = bounds.origin;
    if (bounds.size != frame_.size) {
        gfx::Point c = center();
        frame_.size = bounds.size;
        frame_.origin = {c.x - bounds.size.width / 2, c.y - bounds.size.height / 2};
        setNeedsLayout();
    }
}

void View::setCenter(gfx::Point c) {
    frame_.origin = {c.x - frame_.size.width / 2, c.y - frame_.size.height / 2};
}

// Null and self are ignored. When the view is already a child, it is removed and the index is
// shifted for that removal: in [A,B,C], attaching A at 3 erases A (from 0), lowers the index to 2
// and gives [B,C,A]. Any other view leaves its old parent first, and the index is clamped to the
// end.
void View::attach(const std::shared_ptr<View>& view, size_t index) {
    if (!view || view.get() == this) return;
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t from = it - subviews_.begin();
        subviews_.erase(it);
        if (index > from) --index;
    } else {
        view->removeFromSuperview();
    }
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + index, view);
    view->superview_ = this;
    view->didMoveToSuperview();
    view->notifyMovedToWindow();
    setNeedsLayout();
}

void View::addSubview(const std::shared_ptr<View>& view) { attach(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) { attach(view, index); }

// A sibling that is not found places the view on top, at the end of the list.
void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    attach(view, it == subviews_.end() ? subviews_.size() : size_t(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    attach(view, it == subviews_.end() ? subviews_.size() : size_t(it - subviews_.begin()) + 1);
}

void View::removeFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // The parent's list may hold the last strong reference, and erasing it would destroy this view
    // mid-call.
    auto self = shared_from_this();  // keeps this alive until the end of the call
    // The first responder is resigned while the view is still attached, if it is this view or
    // inside it.
    if (auto responder = firstResponderSlot().lock(); responder && (responder == self || responder->isDescendantOf(this)))
        responder->resignFirstResponder();
    auto& list = parent->subviews_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    superview_ = nullptr;
    didMoveToSuperview();
    notifyMovedToWindow();
}

// The last subview is the front one: hitTest tries subviews from the end.
void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    if (view && view->superview_ == this) attach(view, subviews_.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    if (view && view->superview_ == this) attach(view, 0);
}

// Strict: a view is not its own descendant.
bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = superview_; v; v = v->superview_)
        if (v == ancestor) return true;
    return false;
}

// Depth-first pre-order that includes the view itself, so the first match nearest the top of the
// tree wins.
std::shared_ptr<View> View::viewWithTag(int tag) {
    if (tag_ == tag) return shared_from_this();
    for (auto& sub : subviews_)
        if (auto found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

// Only a tree whose root is a Window has a window; a detached subtree returns null.
std::shared_ptr<Window> View::window() const {
    const View* top = this;
    while (top->superview_) top = top->superview_;
    auto w = dynamic_cast<const Window*>(top);
    if (!w) return nullptr;
    return std::const_pointer_cast<Window>(std::dynamic_pointer_cast<const Window>(w->weak_from_this().lock()));
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    for (auto& sub : subviews_) sub->notifyMovedToWindow();
}

namespace {
// Position of the view's bounds origin in the root's coordinates, and the root.
gfx::Point originInRoot(const View* v, const View** root) {
    // Adds the frame origin and subtracts the bounds origin of each view below the root. A child
    // at (10,20) in a scroll view at (0,50) scrolled to bounds origin (0,100) gives (10,20-100+50)
    // = (10,-30) in the window.
    double x = 0, y = 0;
    const View* cur = v;
    while (true) {
        x -= cur->bounds().origin.x;
        y -= cur->bounds().origin.y;
        const View* parent = cur->superviewPointer();
        if (!parent) break;
        x += cur->frame().origin.x;
        y += cur->frame().origin.y;
        cur = parent;
    }
    // the root's own bounds origin is part of its coordinates
    x += cur->bounds().origin.x;
    y += cur->bounds().origin.y;
    *root = cur;
    return {x, y};
}
}  // namespace

// The result is the difference of the two offsets within the root, so both views must share a
// root. A null target yields root coordinates.
gfx::Point View::convertPointTo(gfx::Point p, const View* view) const {
    const View* rootA = nullptr;
    gfx::Point a = originInRoot(this, &rootA);
    gfx::Point inRoot{p.x + a.x, p.y + a.y};
    if (!view) return inRoot;
    const View* rootB = nullptr;
    gfx::Point b = originInRoot(view, &rootB);
    return {inRoot.x - b.x, inRoot.y - b.y};
}

gfx::Point View::convertPointFrom(gfx::Point p, const View* view) const {
    if (!view) {
        const View* root = nullptr;
        gfx::Point a = originInRoot(this, &root);
        return {p.x - a.x, p.y - a.y};
    }
    return view->convertPointTo(p, this);
}

// Only the origin moves; the size is kept as is, since no transform is applied.
gfx::Rect View::convertRectTo(const gfx::Rect& r, const View* view) const {
    return {convertPointTo(r.origin, view), r.size};
}

bool View::pointInside(gfx::Point p) const { return bounds().contains(p); }

// A hidden, transparent or non-interactive view hides its whole subtree from touches. Without
// clipping, subviews sticking out of the bounds can still be hit; the view itself is returned only
// when the point is inside it.
std::shared_ptr<View> View::hitTest(gfx::Point p) {
    if (hidden_ || alpha_ < 0.01 || !userInteractionEnabled_) return nullptr;
    bool inside = pointInside(p);
    if (!inside && clipsToBounds_) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto& sub = *it;
        gfx::Point local{p.x - sub->frame_.origin.x + sub->boundsOrigin_.x,
                         p.y - sub->frame_.origin.y + sub->boundsOrigin_.y};
        if (auto hit = sub->hitTest(local)) return hit;
    }
    return inside ? shared_from_this() : nullptr;
}

// Unlike the frame-only checks in hitTest, this walks every ancestor.
bool View::isVisibleInTree() const {
    for (const View* v = this; v;) {
        if (v->hidden_ || v->alpha_ < 0.01) return false;
        v = v->superview_;
    }
    return true;
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        layoutSubviews();
        // Clearing the flag after layoutSubviews drops any setNeedsLayout that the layout itself
        // caused.
        needsLayout_ = false;  // what the view's own layout changed needs no second pass
    }
    // The list is copied because a child's layout may add or remove siblings. Parents lay out
    // before children, so a child lays out with the frame its parent just gave it.
    auto copy = subviews_;
    for (auto& sub : copy) sub->layoutIfNeeded();
}

void View::sizeToFit() {
    gfx::Size s = sizeThatFits({});
    setFrame({frame_.origin, s});
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A recognizer belongs to one view at a time, and adding it twice does not duplicate it. The
    // view is attached weakly.
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer);
    if (std::find(gestures_.begin(), gestures_.end(), recognizer) == gestures_.end()) gestures_.push_back(recognizer);
    recognizer->attachTo(weak_from_this());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    gestures_.erase(std::remove(gestures_.begin(), gestures_.end(), recognizer), gestures_.end());
    if (recognizer) recognizer->attachTo({});
}

// Answers true when nothing inside this view is being edited; otherwise it answers whether
// resigning succeeded.
bool View::endEditing() {
    auto responder = firstResponderSlot().lock();
    if (!responder) return true;
    if (responder.get() == this || responder->isDescendantOf(this)) return responder->resignFirstResponder();
    return true;
}

bool View::isFirstResponder() const { return firstResponderSlot().lock().get() == this; }

std::shared_ptr<View> View::firstResponder() { return firstResponderSlot().lock(); }

void View::setFirstResponder(const std::shared_ptr<View>& view) {
    firstResponderSlot() = view;
    // The keyboard host is told on every change so that it follows the new first responder.
    KeyboardHost::update();
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    animate(duration, 0, changes, std::move(completion));
}

// Nothing is interpolated: after any delay, changes apply at once and the completion runs with
// true after the duration, with a negative duration treated as zero. A delay re-enters with delay
// 0, so changes run only when it expires.
void View::animate(double duration, double delay, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    auto& loop = fnd::RunLoop::main();
    if (delay > 0) {
        loop.after(delay, [duration, changes, completion = std::move(completion)]() mutable {
            animate(duration, 0, changes, std::move(completion));
        });
        return;
    }
    if (changes) changes();
    if (completion) loop.after(std::max(0.0, duration), [completion] { completion(true); });
}

}  // namespace ui
