#pragma once
// What every screen uses for feedback and small chores: the toast, the lasting busy message,
// the network gate, the navigation title view and bar buttons, image helpers, and the
// sign-in keys of the user defaults. Every toast, busy message and gate call first hides the
// topmost overlay of every window, so at most one is visible. Main loop only.

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Other/CustomButton.h"
#include "Platform/Graphics/Image.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ProgressHUD.h"

class Common {
public:
    // The toast on the key window, hidden after `time` seconds. Without an image the title
    // sits under the "error.png" icon; with one the title is a multi-line white label. Mode 0
    // shows that custom view; any other mode keeps the spinner.
    static std::shared_ptr<ui::ProgressHUD> showHUDWithTitle(const std::string& title, const gfx::Image& image,
                                                             int mode, double time);
    // The busy message (spinner and title) on the key window, until something hides it.
    static std::shared_ptr<ui::ProgressHUD> showHUDWithTitle(const std::string& title);
    static void dismissGlobalHUD();
    // A screen's own text-only toast over `view` (margin 10), gone after `time` seconds. It
    // leaves the other overlays alone. An empty text shows nothing (a refusal without "msg").
    static std::shared_ptr<ui::ProgressHUD> showTextHUD(const std::shared_ptr<ui::View>& view, const std::string& text,
                                                        double time);

    // The network gate: hides every overlay; offline shows "无网络连接" for a second and
    // answers false, and the caller sends nothing.
    static bool GetNetWorkStateShowHUDWithTitle();
    // "offline", "2g", "3g" or "wifi", from the phone's data-network indicator.
    static std::string GetNetWorkState();

    // The navigation bar's title view: the title in white bold 20-point text, centred, in a
    // label of the given size (100 x 44 unless a screen gives its own). A title wider than that
    // (our font runs wider than the phone's) widens the label to fit, so no title is cut short.
    static std::shared_ptr<ui::Label> doMyNavigation(const std::string& title, gfx::Size size = {100, 44});
    // Widens a label whose text is cut to the text's width, but to no more than `maxWidth`.
    static void widenLabelToText(ui::Label& label, double maxWidth = INFINITY);
    // The grey hint over an empty text view, in the view's text font; it lets taps through.
    static std::shared_ptr<ui::Label> hintLabel(const gfx::Rect& frame, const std::string& text, const gfx::Font& font);
    // Bar buttons whose tap calls `vc->doback(button)` / `vc->doRight(button)` while the
    // screen exists.
    template <class VC>
    static std::shared_ptr<ui::BarButtonItem> doBackButton(const std::shared_ptr<VC>& vc) {
        auto button = barButton(vc, {40, 29}, "activity_back_image");
        button->addTarget(vc, &VC::doback, ui::ControlEvent::TouchUpInside);
        return ui::BarButtonItem::withCustomView(button);
    }
    template <class VC>
    static std::shared_ptr<ui::BarButtonItem> doRightButton(const std::shared_ptr<VC>& vc) {
        auto button = barButton(vc, {40, 40}, "add");
        button->addTarget(vc, &VC::doRight, ui::ControlEvent::TouchUpInside);
        return ui::BarButtonItem::withCustomView(button);
    }

    // The named image made stretchable about its middle; a null image for an unknown name.
    static gfx::Image doGetBackgroundImg(const std::string& name);
    // A new image of 0.4 times the width and height, at drawing scale 1.
    static gfx::Image scaleToImage(const gfx::Image& image);
    // Characters 3 to 6 replaced by "*".
    static std::string changePhoneStr(const std::string& text);
    // "yyyy-MM-dd HH:mm:ss": the time when the date is today, else the date; other texts "".
    static std::string doGetMessageDate(const std::string& text);

    // The sign-in keys from a login reply's "returnResult"; then the defaults are written out.
    // No password is ever stored. Starts a new sign-in session (SignInSession).
    static void saveUserData(const nlohmann::json& reply);
    // Removes the account's keys (keeps "aRongToken", "aeSchoolId" and "isManager"); the
    // session of those keys ends, so replies to its requests are dropped.
    static void clearAllData();

private:
    static std::shared_ptr<CustomButton> barButton(const std::shared_ptr<ui::ViewController>& vc, gfx::Size size,
                                                   const std::string& image);
    static void hideEveryOverlay();
};
