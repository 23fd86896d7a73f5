/*
 * Simulates a person using the key window, for tests. Searches run over visibleInOrder, a flat
 * list of shown views with the topmost layer first, which find, toastText, visiblePanel and
 * visibleTexts all share. A tap first scrolls the enclosing scroll views until a finger at the
 * view's centre reaches it, then walks up from the view that was hit, offering the tap to
 * recognizers and handleTap. A long press takes three calls in order (Begin, Move, End), with the
 * pressed recognizer or control kept in weak members between them. Text entry resolves any view to
 * its enclosing field and feeds it key by key.
 */
#include "Platform/UI/UITestDriver.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "Platform/UI/Application.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/ModalPanel.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextRange.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {
// Only the view's own flags are checked; collect and dumpView rely on stopping at the first hidden
// view so that its whole subtree drops out.
bool shown(const View& v) { return !v.isHidden() && v.alpha() >= 0.01; }

// Pre-order walk: a view comes before its subviews, and subviews come in array order, so the last
// sibling (drawn on top) comes last within its layer.
void collect(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
    if (!shown(*v)) return;
    out.push_back(v);
    for (auto& sub : v->subviews()) collect(sub, out);
}

// Exact, case-sensitive equality with any text the view exposes; substrings do not match.
bool matchesText(const View& v, const std::string& text) {
    for (auto& t : v.searchableTexts())
        if (t == text) return true;
    return false;
}

// "send_1@2x.png", "send_1.png" and "send_1" name the same picture.
std::string pictureBase(std::string name) {
    for (std::string_view end : {".png", ".jpg", "@2x", "@3x"})
        if (name.size() > end.size() && name.ends_with(end)) name.resize(name.size() - end.size());
    return name;
}

bool matchesName(const View& v, const std::string& name) {
    if (!v.accessibilityLabel().empty() && v.accessibilityLabel() == name) return true;
    const std::string wanted = pictureBase(name);
    for (auto& picture : v.pictureNames())
        if (!picture.empty() && pictureBase(picture) == wanted) return true;
    return false;
}
}  // namespace

std::shared_ptr<Window> UITestDriver::window() const { return Application::shared().keyWindow(); }

void UITestDriver::layout() const {
    if (auto w = window()) w->layoutIfNeeded();
}

// The window itself is left out. Its subviews are walked from last to first so the topmost layer
// (an alert added last) is searched before the screen under it. Layout runs first so that frames
// and lazily built subviews are current.
std::vector<std::shared_ptr<View>> UITestDriver::visibleInOrder() const {
    std::vector<std::shared_ptr<View>> out;
    auto w = window();
    if (!w || !shown(*w)) return out;
    w->layoutIfNeeded();
    auto layers = w->subviews();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) collect(*it, out);
    return out;
}

std::shared_ptr<View> UITestDriver::find(const Predicate& predicate) const {
    for (auto& v : visibleInOrder())
        if (predicate(*v)) return v;
    return nullptr;
}

std::vector<std::shared_ptr<View>> UITestDriver::findAll(const Predicate& predicate) const {
    std::vector<std::shared_ptr<View>> out;
    for (auto& v : visibleInOrder())
        if (predicate(*v)) out.push_back(v);
    return out;
}

// With two or more matches, each match is hit-tested at its centre. It wins if the hit view is the
// match or inside it, or if the hit view is an ancestor of the match (a label that ignores touches
// lets its cell be hit). If no match qualifies, the first in visible order is used.
std::shared_ptr<View> UITestDriver::find(const std::string& text) const {
    auto matches = findAll(text);
    if (matches.size() < 2) return matches.empty() ? nullptr : matches.front();
    // A view lying under another one that covers it (a screen's view under its sibling's) is
    // not what a person sees: prefer the first match a finger at its centre lands on.
    for (auto& match : matches) {
        auto hit = hitAtCentre(match, nullptr);
        for (auto v = hit; v; v = v->superview())
            if (v == match) return match;
        for (auto v = match->superview(); hit && v; v = v->superview())
            if (v == hit) return match;
    }
    return matches.front();
}

std::vector<std::shared_ptr<View>> UITestDriver::findAll(const std::string& text) const {
    return findAll([&](const View& v) { return matchesText(v, text); });
}

std::vector<std::shared_ptr<View>> UITestDriver::findAllNamed(const std::string& name) const {
    return findAll([&](const View& v) { return matchesName(v, name); });
}

std::shared_ptr<View> UITestDriver::findTag(int tag) const {
    return find([tag](const View& v) { return v.tag() == tag; });
}

std::vector<std::string> UITestDriver::visibleTexts() const {
    std::vector<std::string> out;
    for (auto& v : visibleInOrder())
        for (auto& t : v->searchableTexts())
            if (!t.empty()) out.push_back(t);
    return out;
}

// Returns null when there is no key window, or when the view is in another window or has a hidden
// or transparent ancestor. inWindow is written before the edge check, so it is filled even when
// null is returned for a centre off the screen.
std::shared_ptr<View> UITestDriver::hitAtCentre(const std::shared_ptr<View>& view, gfx::Point* inWindow) const {
    auto w = window();
    if (!w || !view || view->window() != w || !view->isVisibleInTree()) return nullptr;
    w->layoutIfNeeded();
    gfx::Rect b = view->bounds();
    gfx::Point p = view->convertPointTo(b.center(), w.get());
    if (inWindow) *inWindow = p;
    // No finger reaches past the edge of the screen.
    if (!w->bounds().contains(p)) return nullptr;
    return w->hitTest(p);
}

// The view only gates the call (same window, visible in tree); the point is hit-tested wherever it
// lies.
std::shared_ptr<View> UITestDriver::hitAt(const std::shared_ptr<View>& view, gfx::Point inWindow) const {
    auto w = window();
    if (!w || !view || view->window() != w || !view->isVisibleInTree()) return nullptr;
    w->layoutIfNeeded();
    return w->hitTest(inWindow);
}

// Returns the zero point with no window or view. For a segmented control there is no break, so
// when several segments share the title the last one's centre is used; with no matching title the
// control's own centre is used.
gfx::Point UITestDriver::tapPoint(const std::shared_ptr<View>& view, const std::string& text) const {
    auto w = window();
    if (!w || !view) return {};
    gfx::Point inView = view->bounds().center();
    if (auto segments = std::dynamic_pointer_cast<SegmentedControl>(view); segments && !text.empty())
        for (size_t i = 0; i < segments->numberOfSegments(); ++i)
            if (segments->titleForSegment(i) == text) inView = segments->frameOfSegment(i).center();
    return view->convertPointTo(inView, w.get());
}

// Without any scroll view around, any hit at all counts. With scroll views, the centre must lie
// within the visible bounds of each of them. The innermost one, found first on the walk up, must
// also contain the hit view, so a bar covering the list's edge fails.
bool UITestDriver::reaches(const std::shared_ptr<View>& view) const {
    auto hit = hitAtCentre(view, nullptr);
    if (!hit) return false;
    // Inside a list the finger must land on the list (the view itself, a cell, a button laid
    // over a label...), not on a bar or a view that lies over the list's edge, and the centre
    // must be inside every list around the view.
    std::shared_ptr<View> innermostList;
    const gfx::Point centre = view->bounds().center();
    for (auto v = view->superview(); v; v = v->superview()) {
        if (!std::dynamic_pointer_cast<ScrollView>(v)) continue;
        if (!v->bounds().contains(view->convertPointTo(centre, v.get()))) return false;
        if (!innermostList) innermostList = v;
    }
    if (!innermostList) return true;
    for (auto v = hit; v; v = v->superview())
        if (v == innermostList) return true;
    return false;
}

// Tries each enabled scroll view from the innermost outward, stopping as soon as reaches succeeds.
// Disabled ones are skipped because a person could not drag them.
void UITestDriver::scrollIntoReach(const std::shared_ptr<View>& view) {
    if (!view || reaches(view)) return;
    for (auto v = view->superview(); v; v = v->superview()) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        // Converting into the scroll view cancels its own offset, so target is in content
        // coordinates and stays valid after the scroll below.
        gfx::Rect target = view->convertRectTo(view->bounds(), scroll.get());
        scroll->scrollRectToVisible(target, false);
        if (reaches(view)) return;
        // Still under something (a bar over the scroll view's edge): bring it to the middle.
        gfx::Rect b = scroll->bounds();
        gfx::Point middle = target.center();
        // Puts the target's middle at the scroll view's middle, e.g. middle.y 900 in a 600-high
        // view gives offset 600, clamped to the maximum offset if that is smaller. x moves only
        // when the target is narrower than the view; otherwise the current x is kept.
        gfx::Point offset{scroll->contentOffset().x, middle.y - b.height() / 2};
        if (target.width() < b.width()) offset.x = middle.x - b.width() / 2;
        gfx::Point lo = scroll->minimumOffset(), hi = scroll->maximumOffset();
        scroll->setContentOffset({std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)}, false);
        if (reaches(view)) return;
    }
}

bool UITestDriver::tap(const std::shared_ptr<View>& view) { return tap(view, std::string()); }

// A null view falls through: scrollIntoReach returns at once, tapPoint gives the zero point and
// hitAt returns null, so the answer is false.
bool UITestDriver::tap(const std::shared_ptr<View>& view, const std::string& text) {
    scrollIntoReach(view);
    return tapAtWindowPoint(view, tapPoint(view, text));
}

// Unlike tap, this does not scroll; a point that is covered or off screen reaches whatever is
// there, or nothing.
bool UITestDriver::tapAt(const std::shared_ptr<View>& view, gfx::Point inView) {
    if (!view) return false;
    auto w = window();
    return tapAtWindowPoint(view, view->convertPointTo(inView, w.get()));
}

// At each level from the hit view upward, recognizers are offered the tap before handleTap. A
// recognizer that ends the turn stops at once. One that only recognized still lets that view's
// handleTap run, and then stops the walk, so ancestors are never offered the tap.
bool UITestDriver::tapAtWindowPoint(const std::shared_ptr<View>& view, gfx::Point p) {
    auto hit = hitAt(view, p);
    if (!hit) return false;
    auto w = window();
    bool fired = false;
    for (auto v = hit; v; v = v->superview()) {
        gfx::Point local = v->convertPointFrom(p, w.get());
        const TapTurn turn = offerTapToRecognizers(*v, local);
        fired = fired || turn.recognized;
        if (turn.ended) return true;
        if (v->handleTap(local)) return true;
        if (fired) return true;
    }
    return fired;
}

// The text is passed along so that a segmented control found by a segment title is tapped on that
// segment.
bool UITestDriver::tap(const std::string& text) { return tap(find(text), text); }

bool UITestDriver::tapTag(int tag) { return tap(findTag(tag)); }

bool UITestDriver::longPressBegin(const std::shared_ptr<View>& view) {
    gfx::Point p;
    auto hit = hitAtCentre(view, &p);
    if (!hit) return false;
    auto w = window();
    // Clears any earlier press so that Move and End act only on what this call starts.
    pressRecognizer_.reset();
    pressControl_.reset();
    for (auto v = hit; v; v = v->superview()) {
        gfx::Point local = v->convertPointFrom(p, w.get());
        // Iterates over a copy so a recognizer that adds or removes recognizers while moving to
        // Began cannot invalidate the loop.
        for (auto& g : std::vector(v->gestureRecognizers())) {
            if (!std::dynamic_pointer_cast<LongPressGestureRecognizer>(g) || !g->isEnabled()) continue;
            if (g->moveTo(GestureState::Began, local)) {
                pressRecognizer_ = g;
                pressPoint_ = local;
                return true;
            }
        }
        // Disabled controls are passed over and the walk goes on upward, but an enabled control
        // that refuses touchBegan ends the search with false. A long-press recognizer on the same
        // view is tried before the control.
        if (auto c = std::dynamic_pointer_cast<Control>(v); c && c->isEnabled()) {
            if (!c->touchBegan(local)) return false;
            pressControl_ = c;
            pressPoint_ = local;
            return true;
        }
    }
    return false;
}

bool UITestDriver::longPressMove(const std::shared_ptr<View>& view, gfx::Point inView) {
    // Both targets are held weakly, so a recognizer or control destroyed since Begin makes this
    // return false. With a null view, inView is taken as already in the pressed view's
    // coordinates.
    if (auto g = pressRecognizer_.lock()) {
        auto target = g->view();
        if (!target) return false;
        pressPoint_ = view ? view->convertPointTo(inView, target.get()) : inView;
        return g->moveTo(GestureState::Changed, pressPoint_);
    }
    if (auto c = pressControl_.lock()) {
        pressPoint_ = view ? view->convertPointTo(inView, c.get()) : inView;
        c->touchMoved(pressPoint_);
        return true;
    }
    return false;
}

bool UITestDriver::longPressEnd(const std::shared_ptr<View>&) {
    // The slot is cleared before Ended is sent, so anything triggered by the end sees no press in
    // progress. The recognizer is reset afterwards whatever moveTo answered.
    if (auto g = pressRecognizer_.lock()) {
        pressRecognizer_.reset();
        bool sent = g->moveTo(GestureState::Ended, pressPoint_);
        g->reset();
        return sent;
    }
    if (auto c = pressControl_.lock()) {
        pressControl_.reset();
        c->touchEnded(pressPoint_);
        return true;
    }
    return false;
}

// Returns the view itself or its nearest text field or text view ancestor, so a placeholder label
// found by its text resolves to its field.
std::shared_ptr<View> UITestDriver::resolveField(const std::shared_ptr<View>& view) const {
    if (!view) return nullptr;
    if (std::dynamic_pointer_cast<TextField>(view) || std::dynamic_pointer_cast<TextView>(view)) return view;
    for (auto v = view->superview(); v; v = v->superview())
        if (std::dynamic_pointer_cast<TextField>(v) || std::dynamic_pointer_cast<TextView>(v)) return v;
    return nullptr;
}

// A refused key does not stop typing: later keys are still offered, and only the result reports
// the refusal.
bool UITestDriver::type(const std::shared_ptr<View>& view, const std::string& text) {
    auto field = resolveField(view);
    if (!field || !field->isVisibleInTree()) return false;
    if (!field->isFirstResponder() && !field->becomeFirstResponder()) return false;
    bool all = true;
    for (auto& key : keyPresses(text)) {
        bool ok = false;
        if (auto tf = std::dynamic_pointer_cast<TextField>(field)) ok = tf->insertText(key);
        else if (auto tv = std::dynamic_pointer_cast<TextView>(field)) ok = tv->insertText(key);
        all = all && ok;
    }
    return all;
}

bool UITestDriver::type(const std::string& fieldText, const std::string& text) { return type(find(fieldText), text); }

bool UITestDriver::typeTag(int tag, const std::string& text) { return type(findTag(tag), text); }

// Unlike type, there is no visibility check. The caret goes to the end, measured in UTF-16 units,
// so each backward delete removes the last character.
bool UITestDriver::clearText(const std::shared_ptr<View>& view) {
    auto field = resolveField(view);
    if (!field) return false;
    if (!field->isFirstResponder() && !field->becomeFirstResponder()) return false;
    if (auto tf = std::dynamic_pointer_cast<TextField>(field)) tf->setCaretLocation(utf16Length(tf->text()));
    if (auto tv = std::dynamic_pointer_cast<TextView>(field)) tv->setCaretLocation(utf16Length(tv->text()));
    // Stops with true once the text is empty, and with false when a delete is refused while text
    // remains, or after 100000 rounds.
    for (int guard = 0; guard < 100000; ++guard) {
        bool empty = false, deleted = false;
        if (auto tf = std::dynamic_pointer_cast<TextField>(field)) {
            empty = tf->text().empty();
            deleted = !empty && tf->deleteBackward();
        } else if (auto tv = std::dynamic_pointer_cast<TextView>(field)) {
            empty = tv->text().empty();
            deleted = !empty && tv->deleteBackward();
        }
        if (empty) return true;
        if (!deleted) return false;
    }
    return false;
}

bool UITestDriver::pressReturn(const std::shared_ptr<View>& view) {
    auto field = resolveField(view);
    if (auto tf = std::dynamic_pointer_cast<TextField>(field)) return tf->pressReturn();
    // A text view has no return action here; the return is typed as a newline and answers whether
    // it went in.
    if (auto tv = std::dynamic_pointer_cast<TextView>(field)) return tv->insertText("\n");
    return false;
}

bool UITestDriver::pressReturn() { return pressReturn(View::firstResponder()); }

bool UITestDriver::pressKey(EditingKey key) {
    auto field = resolveField(View::firstResponder());
    if (auto tf = std::dynamic_pointer_cast<TextField>(field)) return tf->pressKey(key);
    if (auto tv = std::dynamic_pointer_cast<TextView>(field)) return tv->pressKey(key);
    return false;
}

bool UITestDriver::paste(const std::string& text) {
    auto field = resolveField(View::firstResponder());
    if (text.empty()) return false;
    if (auto tf = std::dynamic_pointer_cast<TextField>(field)) return tf->insertText(text);
    if (auto tv = std::dynamic_pointer_cast<TextView>(field)) return tv->insertText(text);
    return false;
}

std::shared_ptr<ViewController> UITestDriver::visibleViewController() const {
    auto w = window();
    return w ? w->visibleViewController() : nullptr;
}

// Follows the chain the user sees from the root controller: a presented controller replaces the
// current one and forgets any navigation controller found beneath it, otherwise the visible child
// is followed. The deepest navigation controller after the topmost presentation is returned.
std::shared_ptr<NavigationController> UITestDriver::visibleNavigationController() const {
    auto w = window();
    if (!w) return nullptr;
    std::shared_ptr<NavigationController> nav;
    for (auto vc = w->rootViewController(); vc;) {
        if (auto n = std::dynamic_pointer_cast<NavigationController>(vc)) nav = n;
        if (auto p = vc->presentedViewController()) {
            vc = p;
            nav.reset();
            if (auto n = std::dynamic_pointer_cast<NavigationController>(vc)) nav = n;
            continue;
        }
        vc = vc->visibleChild();
    }
    return nav;
}

bool UITestDriver::swipeBack() {
    auto nav = visibleNavigationController();
    if (!nav || !nav->isViewLoaded()) return false;
    auto gesture = nav->interactivePopGestureRecognizer();
    size_t before = nav->viewControllers().size();
    // The drag starts 5 points in from the left edge and runs to 300. Changed and Ended are sent
    // only if Began was accepted, and the recognizer is always reset so the next swipe starts
    // fresh.
    bool began = gesture->moveTo(GestureState::Began, {5, 300});
    if (began) {
        gesture->moveTo(GestureState::Changed, {150, 300});
        gesture->moveTo(GestureState::Ended, {300, 300});
    }
    gesture->reset();
    // Success is judged by the stack shrinking, not by what the gesture answered.
    return nav->viewControllers().size() < before;
}

bool UITestDriver::tapBack() {
    auto nav = visibleNavigationController();
    if (!nav) return false;
    // Both layouts run first so the bar's items and back button exist and have current frames
    // before they are tapped.
    nav->view()->layoutIfNeeded();
    auto& bar = nav->navigationBar();
    bar.layoutIfNeeded();
    // A left item takes precedence over the back button. One with a custom view is tapped like any
    // view; otherwise its action is sent directly, without a hit test, and counts as taken.
    if (auto top = bar.topItem(); top && top->leftBarButtonItem()) {
        auto item = top->leftBarButtonItem();
        if (item->customView) return tap(item->customView);
        item->sendAction();
        return true;
    }
    if (auto back = bar.backButton()) return tap(back);
    return false;
}

// Hidden progress overlays were already dropped by visibleInOrder, and overlays that are not
// showing are skipped. The first showing one found answers even with an empty details text, which
// is returned rather than nullopt.
std::optional<std::string> UITestDriver::toastText() const {
    for (auto& v : visibleInOrder()) {
        auto hud = std::dynamic_pointer_cast<ProgressHUD>(v);
        if (!hud || !hud->isShowing()) continue;
        if (!hud->labelText().empty()) return hud->labelText();
        if (auto custom = std::dynamic_pointer_cast<Label>(hud->customView());
            custom && hud->mode() == ProgressHUDMode::CustomView)
            return custom->text();
        return hud->detailsLabelText();
    }
    return std::nullopt;
}

std::shared_ptr<ModalPanel> UITestDriver::visiblePanel() const {
    for (auto& v : visibleInOrder())
        if (auto p = std::dynamic_pointer_cast<ModalPanel>(v)) return p;
    return nullptr;
}

// The first button whose title matches exactly is tapped through the normal tap path (scrolling
// and hit test), so its answer says whether the tap was taken.
bool UITestDriver::answerAlert(const std::string& buttonTitle) {
    auto panel = visiblePanel();
    if (!panel) return false;
    for (size_t i = 0; i < panel->numberOfButtons(); ++i)
        if (panel->buttonTitleAtIndex(i) == buttonTitle) return tap(panel->buttonAt(i));
    return false;
}

namespace {
// Two spaces per level of depth. The frame is in the superview's coordinates, the tag is shown
// only when non-zero, and empty texts are left out. Hidden or transparent subtrees are skipped, as
// in visibleInOrder.
void dumpView(const View& v, int depth, std::ostringstream& out) {
    if (!shown(v)) return;
    gfx::Rect f = v.frame();
    out << std::string(depth * 2, ' ') << v.className() << " (" << f.x() << "," << f.y() << " " << f.width() << "x"
        << f.height() << ")";
    if (v.tag()) out << " tag=" << v.tag();
    for (auto& t : v.searchableTexts())
        if (!t.empty()) out << " \"" << t << "\"";
    out << "\n";
    for (auto& sub : v.subviews()) dumpView(*sub, depth + 1, out);
}
}  // namespace

// Unlike visibleInOrder, the window itself is the root line at depth 0. With no key window the
// result is an empty string.
std::string UITestDriver::dump() const {
    std::ostringstream out;
    if (auto w = window()) {
        w->layoutIfNeeded();
        dumpView(*w, 0, out);
    }
    return out.str();
}

}  // namespace ui
