#pragma once
// The phone's keyboard, reduced to what screens read. The system keyboard has no picture here
// (typing comes from the desktop's keyboard or the test driver), so it takes no room; a
// responder's input view (an emoji or "more" panel) is shown docked to the bottom of the key
// window, above the screens and below alerts, and takes its own height. Before the room the
// keyboard takes changes, "UIKeyboardWillChangeFrameNotification" is posted with
//   {"UIKeyboardFrameEndUserInfoKey": [x, y, width, height] (window coordinates),
//    "UIKeyboardAnimationDurationUserInfoKey": 0.25, "UIKeyboardAnimationCurveUserInfoKey": 7}.
// Main loop only.

#include <memory>

#include <nlohmann/json.hpp>

#include "Platform/Graphics/Geometry.h"
#include "Platform/UI/View.h"

namespace ui {

class KeyboardHost {
public:
    static constexpr const char* kWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
    static constexpr const char* kFrameEndKey = "UIKeyboardFrameEndUserInfoKey";
    static constexpr const char* kDurationKey = "UIKeyboardAnimationDurationUserInfoKey";
    static constexpr const char* kCurveKey = "UIKeyboardAnimationCurveUserInfoKey";
    static constexpr double kAnimationDuration = 0.25;

    // The first responder changed or reloaded its input views: shows what it asks for.
    static void update();
    // The keyboard's frame in the key window (zero height when it takes no room).
    static gfx::Rect frame();
    // The input view shown now, if any.
    static std::shared_ptr<View> shownInputView();

    // The end frame of a will-change-frame notification's user info.
    static gfx::Rect frameEnd(const nlohmann::json& userInfo);
};

}  // namespace ui
