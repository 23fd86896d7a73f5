#pragma once
// Gesture stand-ins. A person's touches are not tracked: the test driver and the simulator
// move a recognizer through its states (began, changed, ended...) and it sends its actions.

#include <memory>
#include <string>

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/TargetAction.h"

namespace ui {

class View;
class GestureRecognizer;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, gfx::Point /*inView*/) { return true; }
    virtual bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    GestureRecognizer() = default;
    virtual ~GestureRecognizer() = default;
    virtual std::string className() const { return "GestureRecognizer"; }
    // Continuous gestures (long press, pan, pinch) report began/changed/ended; discrete ones
    // (tap, swipe) only ended.
    virtual bool isContinuous() const { return false; }

    template <class T, class M>
    void addTarget(const std::shared_ptr<T>& target, M method) {
        actions_.add(target, method, 1u);
    }
    void addAction(std::function<void(GestureRecognizer&)> fn) { actions_.add(std::move(fn), 1u); }
    void removeTarget(const void* target) { actions_.remove(target); }
    size_t actionCount() const { return actions_.count(1u); }

    std::shared_ptr<View> view() const { return view_.lock(); }
    GestureState state() const { return state_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool c) { cancelsTouchesInView_ = c; }

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<GestureRecognizerDelegate>& d) { delegate_ = d; }
    bool hasDelegate() const { return !delegate_.expired(); }

    // This recognizer waits for `other` to fail (a pinch waits for a long press).
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) { mustFail_ = other; }
    std::shared_ptr<GestureRecognizer> requiredToFail() const { return mustFail_.lock(); }

    // Where the touch is, in the coordinates of `inView` (the recognizer's view when null).
    gfx::Point locationInView(const View* inView) const;

    // Driving the recognizer (test driver, simulator). `location` is in the recognizer's
    // view. Began asks the delegate first; a refusal fails the gesture and sends nothing.
    // Answers whether the actions were sent.
    bool moveTo(GestureState state, gfx::Point location);
    // A discrete gesture at a point (a tap, a swipe): ends at once.
    bool recognize(gfx::Point location) { return moveTo(GestureState::Ended, location); }
    void reset() { state_ = GestureState::Possible; }

private:
    friend class View;
    void attachTo(std::weak_ptr<View> v) { view_ = std::move(v); }
    bool mayBegin(gfx::Point location);

    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::weak_ptr<GestureRecognizer> mustFail_;
    TargetActionList<GestureRecognizer> actions_;
    GestureState state_ = GestureState::Possible;
    gfx::Point location_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

}  // namespace ui
