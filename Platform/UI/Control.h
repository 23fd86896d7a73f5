#pragma once
// A view that sends target-actions for control events (buttons, fields, switches...).

#include "Platform/UI/TargetAction.h"
#include "Platform/UI/View.h"

namespace ui {

namespace ControlEvent {
constexpr unsigned TouchDown = 1u << 0;
constexpr unsigned TouchDownRepeat = 1u << 1;
constexpr unsigned TouchDragInside = 1u << 2;
constexpr unsigned TouchDragOutside = 1u << 3;
constexpr unsigned TouchDragEnter = 1u << 4;
constexpr unsigned TouchDragExit = 1u << 5;
constexpr unsigned TouchUpInside = 1u << 6;
constexpr unsigned TouchUpOutside = 1u << 7;
constexpr unsigned TouchCancel = 1u << 8;
constexpr unsigned ValueChanged = 1u << 12;
constexpr unsigned EditingDidBegin = 1u << 16;
constexpr unsigned EditingChanged = 1u << 17;
constexpr unsigned EditingDidEnd = 1u << 18;
constexpr unsigned EditingDidEndOnExit = 1u << 19;
constexpr unsigned AllTouchEvents = 0x0fffu;
constexpr unsigned AllEditingEvents = 0x0f0000u;
constexpr unsigned AllEvents = 0xffffffffu;
}  // namespace ControlEvent

namespace ControlState {
constexpr unsigned Normal = 0;
constexpr unsigned Highlighted = 1u << 0;
constexpr unsigned Disabled = 1u << 1;
constexpr unsigned Selected = 1u << 2;
}  // namespace ControlState

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };

class Control : public View {
public:
    explicit Control(const gfx::Rect& frame = {}) : View(frame) {}
    std::string className() const override { return "Control"; }

    // `method` is a member of T taking nothing, a Control& or the control's own type.
    template <class T, class M>
    void addTarget(const std::shared_ptr<T>& target, M method, unsigned events) {
        actions_.add(target, method, events);
    }
    void addAction(std::function<void(Control&)> fn, unsigned events) { actions_.add(std::move(fn), events); }
    void removeTarget(const void* target) { actions_.remove(target); }  // null: all
    size_t actionCount(unsigned events) const { return actions_.count(events); }
    virtual void sendActionsForControlEvents(unsigned events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }
    unsigned state() const;
    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; }

    // Touch tracking, driven by the test driver or the simulator. Points are in the control's
    // own coordinates. A touch counts as inside within 70 points around the bounds, as on
    // the phone.
    bool isTracking() const { return tracking_; }
    bool touchBegan(gfx::Point p);
    void touchMoved(gfx::Point p);
    void touchEnded(gfx::Point p);
    void touchCancelled();
    bool isTouchInside(gfx::Point p) const;

    std::shared_ptr<View> hitTest(gfx::Point p) override;
    bool handleTap(gfx::Point p) override;

protected:
    // A whole touch ended inside (a switch toggles, a segment is chosen) before the actions.
    virtual void touchUpInside(gfx::Point) {}

private:
    TargetActionList<Control> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool lastInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
};

}  // namespace ui
