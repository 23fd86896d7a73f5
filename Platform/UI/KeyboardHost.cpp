/*
 * Keeps one process-wide record of the docked input view and the last posted keyboard frame, and
 * changes it only when update() is called. update() finds the key window and the first responder's
 * input view, removes a previously docked view that is no longer wanted, and docks the wanted one
 * across the bottom of the key window at its own height. It posts the will-change-frame
 * notification only when the resulting frame differs from the last one posted. frame() and
 * shownInputView() read the same record, and frameEnd() turns a notification's user info back into
 * a rect.
 */
#include "Platform/UI/KeyboardHost.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ModalPanel.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

namespace ui {

namespace {

// shown is weak, so the record does not keep an undocked view alive. known separates "nothing
// posted yet" from a zero frame, so the first update always posts.
struct State {
    std::weak_ptr<View> shown;
    gfx::Rect frame{{0, 0}, {0, 0}};
    bool known = false;
};

State& state() {
    static State s;
    return s;
}

// Only text views and text fields carry input views. Any other responder, or none, gives null, and
// the next update then undocks.
std::shared_ptr<View> inputViewOf(const std::shared_ptr<View>& responder) {
    if (auto textView = std::dynamic_pointer_cast<TextView>(responder)) return textView->inputView();
    if (auto field = std::dynamic_pointer_cast<TextField>(responder)) return field->inputView();
    return nullptr;
}

// Above the screens and overlays, below the alerts.
void dock(Window& window, const std::shared_ptr<View>& input) {
    // Defaults to the end, which is on top. Taking the first modal panel's slot instead puts the
    // input view just below it. For subviews [screen, overlay, alert], the index is 2.
    size_t index = window.subviews().size();
    for (size_t i = 0; i < window.subviews().size(); ++i)
        if (std::dynamic_pointer_cast<ModalPanel>(window.subviews()[i]) && window.subviews()[i] != input) {
            index = i;
            break;
        }
    window.insertSubview(input, index);
}

}  // namespace

void KeyboardHost::update() {
    auto& s = state();
    auto window = Application::shared().keyWindow();
    auto input = inputViewOf(View::firstResponder());
    // The same view asked for again is not removed; it is only re-framed and re-docked below.
    if (auto old = s.shown.lock(); old && old != input) old->removeFromSuperview();

    const gfx::Rect bounds = window ? window->bounds() : gfx::Rect{};
    // With no input view the frame has zero height at the bottom edge: bounds 320x568 give
    // {0,568,320,0}. With no window, every value is 0.
    gfx::Rect frame{{0, bounds.height()}, {bounds.width(), 0}};
    if (input && window) {
        const double height = input->frame().height();
        // The input view keeps its own height. A 216-high view in 320x568 becomes {0,352,320,216}.
        frame = {{0, bounds.height() - height}, {bounds.width(), height}};
        input->setFrame(frame);
        dock(*window, input);
        s.shown = input;
    } else {
        s.shown.reset();
    }
    // Docking still happens on every call, but the notification is sent only when the frame
    // changes.
    if (s.known && frame == s.frame) return;
    s.frame = frame;
    s.known = true;
    fnd::NotificationCenter::defaultCenter().post(
        kWillChangeFrameNotification, nullptr,
        {{kFrameEndKey, {frame.x(), frame.y(), frame.width(), frame.height()}},
         {kDurationKey, kAnimationDuration},
         {kCurveKey, 7}});
}

gfx::Rect KeyboardHost::frame() { return state().frame; }

std::shared_ptr<View> KeyboardHost::shownInputView() { return state().shown.lock(); }

// Any malformed info gives the empty rect: not an object, a missing key, not exactly four entries,
// or a non-number entry.
gfx::Rect KeyboardHost::frameEnd(const nlohmann::json& userInfo) {
    if (!userInfo.is_object()) return {};
    auto it = userInfo.find(kFrameEndKey);
    if (it == userInfo.end() || !it->is_array() || it->size() != 4) return {};
    for (const auto& v : *it)
        if (!v.is_number()) return {};
    return {{(*it)[0].get<double>(), (*it)[1].get<double>()}, {(*it)[2].get<double>(), (*it)[3].get<double>()}};
}

}  // namespace ui
