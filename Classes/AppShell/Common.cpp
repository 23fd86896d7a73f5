/*
 * Implements the shared feedback and housekeeping helpers. Each toast, the busy message and the
 * network gate first hide the top overlay of every window, then put a new overlay on the key
 * window that removes itself once hidden; showTextHUD adds to the given view instead and hides
 * nothing. The title, hint and bar-button helpers build views from named fonts and images.
 * saveUserData and clearAllData each begin a new sign-in session before they write or remove
 * user-default keys, and both end by synchronizing the defaults.
 */
#include "Classes/AppShell/Common.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/AppShell/SignInSession.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

void Common::hideEveryOverlay() {
    for (auto& window : ui::Application::shared().windows()) ui::ProgressHUD::hideHUDForView(window, true);
}

std::shared_ptr<ui::ProgressHUD> Common::showHUDWithTitle(const std::string& title, const gfx::Image& image, int mode,
                                                          double time) {
    // Clearing first keeps a new toast from stacking over an older one.
    hideEveryOverlay();
    auto window = ui::Application::shared().keyWindow();
    // With no key window nothing is shown and the caller gets null, though the other overlays are
    // already hidden.
    if (!window) return nullptr;
    auto hud = ui::ProgressHUD::showHUDAddedTo(window, true);
    hud->removeFromSuperViewOnHide = true;
    if (image.isNull()) {
        hud->setLabelText(title);
        hud->setCustomView(ui::ImageView::create(gfx::Image::named("error.png")));
    } else {
        // Two thirds of the screen's height wide, but never past the screen's sides (the
        // overlay adds its margin on each side).
        const gfx::Size screen = ui::Screen::size();
        // For example, take a 320 x 568 screen and a margin of 20: two thirds of 568 is about
        // 378.7 and the side limit is 320 - 40 - 20 = 260, so the label is 260 wide.
        const double width = std::min(screen.height * 2 / 3, screen.width - 2 * hud->margin() - 20);
        auto label = ui::Label::create({{0, 0}, {width, 60}});
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextColor(gfx::Color::whiteColor());
        label->setNumberOfLines(0);
        label->setText(title);
        hud->setCustomView(label);
    }
    hud->setLabelFont(gfx::Font::system(13));
    if (mode == 0) hud->setMode(ui::ProgressHUDMode::CustomView);
    // The hide is scheduled now, so the toast removes itself after `time` seconds without another
    // call.
    hud->hide(true, time);
    return hud;
}

std::shared_ptr<ui::ProgressHUD> Common::showHUDWithTitle(const std::string& title) {
    hideEveryOverlay();
    auto window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    // No hide is scheduled: it stays until dismissGlobalHUD or the next toast, busy message or
    // gate call.
    auto hud = ui::ProgressHUD::showHUDAddedTo(window, true);
    hud->removeFromSuperViewOnHide = true;
    hud->setLabelText(title);
    hud->setLabelFont(gfx::Font::system(15));
    return hud;
}

void Common::dismissGlobalHUD() {
    hideEveryOverlay();
}

std::shared_ptr<ui::ProgressHUD> Common::showTextHUD(const std::shared_ptr<ui::View>& view, const std::string& text,
                                                     double time) {
    // A null view also shows nothing and returns null.
    if (!view || text.empty()) return nullptr;
    auto hud = ui::ProgressHUD::showHUDAddedTo(view, true);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setMargin(10);
    hud->removeFromSuperViewOnHide = true;
    hud->hide(true, time);
    return hud;
}

bool Common::GetNetWorkStateShowHUDWithTitle() {
    hideEveryOverlay();
    // Any state other than offline, 2g included, passes the gate.
    if (GetNetWorkState() != "offline") return true;
    // Without a key window no message shows, but the answer is still false.
    if (auto window = ui::Application::shared().keyWindow()) {
        auto hud = ui::ProgressHUD::showHUDAddedTo(window, true);
        hud->removeFromSuperViewOnHide = true;
        hud->setMode(ui::ProgressHUDMode::CustomView);
        hud->setLabelText("无网络连接");
        hud->setLabelFont(gfx::Font::system(13));
        hud->hide(true, 1);
    }
    return false;
}

std::string Common::GetNetWorkState() {
    // Only the codes 0, 1 and 2 have their own names; every other value counts as wifi.
    switch (net::NetworkMonitor::shared().dataNetworkType()) {
        case 0: return "offline";
        case 1: return "2g";
        case 2: return "3g";
        default: return "wifi";
    }
}

std::shared_ptr<ui::Label> Common::doMyNavigation(const std::string& title, gfx::Size size) {
    auto label = ui::Label::create({{0, 0}, size});
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::named("HelveticaNeue-Bold", 20));
    label->setTextColor(gfx::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(title);
    // It only widens and never narrows: a short title keeps the given width and stays centred in
    // it.
    widenLabelToText(*label);
    return label;
}

void Common::widenLabelToText(ui::Label& label, double maxWidth) {
    const gfx::Rect frame = label.frame();
    // Measures the text unconstrained and rounds up. For example, a text of 132.3 points in a
    // 100-wide label makes it 133 wide with the same origin and height; with maxWidth 120 it
    // becomes 120.
    const double needed = std::min(std::ceil(label.sizeThatFits({}).width), maxWidth);
    if (needed > frame.width()) label.setFrame({frame.origin, {needed, frame.height()}});
}

std::shared_ptr<ui::Label> Common::hintLabel(const gfx::Rect& frame, const std::string& text, const gfx::Font& font) {
    auto label = ui::Label::create(frame);
    label->setText(text);
    label->setFont(font);
    label->setTextColor(gfx::Color::rgb255(203, 203, 203));
    label->setBackgroundColor(gfx::Color::clear());
    label->setUserInteractionEnabled(false);
    return label;
}

std::shared_ptr<CustomButton> Common::barButton(const std::shared_ptr<ui::ViewController>& vc, gfx::Size size,
                                                const std::string& image) {
    auto button = CustomButton::create({{0, 0}, size});
    button->setImage(gfx::Image::named(image));
    button->viewController = vc;
    return button;
}

gfx::Image Common::doGetBackgroundImg(const std::string& name) {
    gfx::Image image = gfx::Image::named(name);
    if (image.isNull()) return image;
    // Two passes, each capping at half the current size rounded down; for example, a 41 x 30 image
    // gets caps of 20 and 15.
    for (int pass = 0; pass < 2; ++pass) {
        const gfx::Size size = image.size();
        image = image.stretchable(static_cast<int>(std::floor(size.width / 2)),
                                  static_cast<int>(std::floor(size.height / 2)));
    }
    return image;
}

gfx::Image Common::scaleToImage(const gfx::Image& image) {
    // A null image comes back unchanged.
    if (image.isNull()) return image;
    const gfx::Size size = image.size();
    // For example, a size of 100 x 50 becomes 40 x 20.
    return image.withScale(1).scaledTo({size.width * 0.4, size.height * 0.4});
}

std::string Common::changePhoneStr(const std::string& text) {
    // Positions count UTF-16 code units. For example, "13812345678" becomes "138****5678", and
    // "12345" becomes "123**".
    const size_t length = fnd::text::utf16Length(text);
    std::string out;
    for (size_t i = 0; i < length; ++i)
        out += (i >= 3 && i <= 6) ? std::string("*") : fnd::text::utf16Substring(text, i, 1);
    return out;
}

std::string Common::doGetMessageDate(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at every single space and keeps empty pieces, so an empty text, a text without a
    // space or one with two spaces in a row never gives exactly two parts and yields "".
    while (start <= text.size()) {
        size_t blank = text.find(' ', start);
        if (blank == std::string::npos) blank = text.size();
        parts.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
    if (parts.size() != 2) return "";
    const std::string today = fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd");
    // Compares the date part as text with today's date in the same yyyy-MM-dd form; only an exact
    // match gives the time part.
    return parts[0] == today ? parts[1] : parts[0];
}

namespace {

// How a reply field that is present but null is stored: as "", or not written at all, which leaves
// any older value in place.
enum class WhenNull { EmptyText, NotStored };

// A reply field to one key: absent removes the key, null follows `whenNull`.
void storeField(fnd::UserDefaults& defaults, const nlohmann::json& result, const std::string& field,
                const std::string& key, WhenNull whenNull) {
    auto found = result.find(field);
    if (found == result.end()) {
        defaults.removeObjectForKey(key);
    } else if (found->is_null()) {
        if (whenNull == WhenNull::EmptyText) defaults.setString("", key);
    } else {
        defaults.setObject(*found, key);
    }
}

}  // namespace

void Common::saveUserData(const nlohmann::json& reply) {
    SignInSession::begin();
    const nlohmann::json result = fnd::json::object(reply, "returnResult");
    auto& defaults = fnd::UserDefaults::standard();
    // The user defaults cannot hold a null: the fields kept "as received" store "" for one.
    for (const char* key : {"aCreateTime", "aId", "aLoginStatus", "aNickname", "aToken", "aRongToken", "aUsername",
                            "noPassword", "aeSchoolId"})
        storeField(defaults, result, key, key, WhenNull::EmptyText);
    for (const char* key : {"isManager", "ahImgLarge", "ahImgNormal", "ahImgSmall"})
        storeField(defaults, result, key, key, WhenNull::NotStored);
    storeField(defaults, result, "atTeacherId", "atTeacherId", WhenNull::EmptyText);
    // A type of 2 stores "schoolId" and anything else "teacherId"; the key of the other role is
    // left as it was.
    const char* roleKey = fnd::json::integer(result, "type") == 2 ? "schoolId" : "teacherId";
    storeField(defaults, result, roleKey, roleKey, WhenNull::EmptyText);
    for (const char* key : {"aIsChanged", "aRealname", "type"}) storeField(defaults, result, key, key, WhenNull::NotStored);

    // A "thirds" that is not a list (null included) writes nothing.
    const nlohmann::json thirds = fnd::json::array(result, "thirds");
    // Unknown atlType values are skipped, an "sj" entry's open id is kept as "apMobile", and when
    // two entries share a type the later one wins.
    for (const auto& third : thirds) {
        const std::string type = fnd::json::text(third, "atlType");
        const std::string openId = fnd::json::text(third, "atlOpenId");
        if (type == "qq") defaults.setString(openId, "atlOpenId_qq");
        else if (type == "wx") defaults.setString(openId, "atlOpenId_wx");
        else if (type == "sj") defaults.setString(openId, "apMobile");
    }
    // Writes the defaults out once, after every key is set.
    defaults.synchronize();
}

void Common::clearAllData() {
    SignInSession::begin();
    auto& defaults = fnd::UserDefaults::standard();
    // Besides the sign-in keys this also removes the cached query lists, the vibration setting and
    // the "separate"-prefixed keys.
    for (const char* key :
         {"aCreateTime", "aId", "aLoginStatus", "aNickname", "aToken", "aUsername", "ahImgLarge", "ahImgNormal",
          "ahImgSmall", "atTeacherId", "teacherId", "schoolId", "noPassword", "type", "apMobile", "atlOpenId_qq",
          "atlOpenId_wx", "aRealname", "aIsChanged", "vibration", "QueryMessageList", "QueryAttendList",
          "QueryStudentList", "QueryClassStatistics", "separateTCClickKindergarten", "separateTCKindergartenIndexRow",
          "separateTCSchIdValue", "separateprovinceId", "separatevibration", "separateTCTag"})
        defaults.removeObjectForKey(key);
    defaults.synchronize();
}
