/*
 * Tests the static helpers in Common: busy and timed toasts, the network state string and the gate
 * built on it, bar buttons holding a weak link to their screen, the navigation title label, image
 * scaling and lookup, phone masking and message dates. Each test builds its own AppHarness for the
 * UI and the clock. The network type is set through the shared NetworkMonitor.
 */
#include <gtest/gtest.h>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Tests/Support/App/AppHarness.h"

TEST(Common, AToastReplacesTheBusyMessageAndHidesAfterItsTime) {
    AppHarness app;
    // A busy message with no duration stays until something replaces it.
    Common::showHUDWithTitle("加载中...");
    EXPECT_EQ(app.ui.toastText(), "加载中...");
    // The timed toast replaces the busy message; it is still up at 1.5 seconds and gone by 2.5.
    auto toast = Common::showHUDWithTitle("发送失败", gfx::Image(), 0, 2);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(app.ui.toastText(), "发送失败");
    EXPECT_FALSE(app.ui.shows("加载中..."));
    EXPECT_EQ(toast->mode(), ui::ProgressHUDMode::CustomView);
    EXPECT_EQ(toast->labelFont().pointSize, 13);
    app.advance(1.5);
    EXPECT_EQ(app.ui.toastText(), "发送失败");
    app.advance(1);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
}

TEST(Common, AToastWithAnImageShowsItsTextAsAMultiLineLabel) {
    AppHarness app;
    // With an image, the HUD label stays empty and the text goes into a custom Label with zero
    // lines, so long text wraps.
    auto toast = Common::showHUDWithTitle("今日已签到，明天再来吧", gfx::Image::named("error.png"), 0, 2);
    EXPECT_EQ(toast->labelText(), "");
    auto label = std::dynamic_pointer_cast<ui::Label>(toast->customView());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "今日已签到，明天再来吧");
    EXPECT_EQ(label->numberOfLines(), 0);
}

TEST(Common, DismissHidesTheBusyMessage) {
    AppHarness app;
    Common::showHUDWithTitle("修改中...");
    Common::dismissGlobalHUD();
    app.advance(1);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
}

TEST(Common, NetworkStateFromTheDataNetworkIndicator) {
    AppHarness app;
    // Cellular4G is reported as "wifi", the same as WiFi.
    const std::pair<net::NetworkType, const char*> cases[] = {{net::NetworkType::None, "offline"},
                                                              {net::NetworkType::Cellular2G, "2g"},
                                                              {net::NetworkType::Cellular3G, "3g"},
                                                              {net::NetworkType::Cellular4G, "wifi"},
                                                              {net::NetworkType::WiFi, "wifi"}};
    for (auto [type, state] : cases) {
        net::NetworkMonitor::shared().setType(type);
        EXPECT_EQ(Common::GetNetWorkState(), state);
    }
}

// Offline, the gate returns false and replaces the busy message with the no-network toast, which
// is gone 1.1 seconds later. Online, the POST with null callbacks still ends the busy message once
// it returns.
TEST(Common, TheGateOfflineSendsNothingAndOnlineStillEndsTheBusyMessage) {
    AppHarness app;
    app.server.reply("updateNickname", {{"result", 1}});
    auto sendIfAllowed = [&] {
        if (Common::GetNetWorkStateShowHUDWithTitle())
            TCHttpTool::POST(app.server.apiBase() + "updateNickname", {{"aNickname", "新"}}, nullptr, nullptr);
        app.runUntilIdle();
    };

    net::NetworkMonitor::shared().setType(net::NetworkType::None);
    Common::showHUDWithTitle("修改中...");
    sendIfAllowed();
    EXPECT_EQ(app.server.count("updateNickname"), 0);
    EXPECT_EQ(app.ui.toastText(), "无网络连接");
    app.advance(1.1);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);

    net::NetworkMonitor::shared().setType(net::NetworkType::Cellular3G);
    Common::showHUDWithTitle("修改中...");
    sendIfAllowed();
    EXPECT_EQ(app.server.count("updateNickname"), 1);
    app.advance(1);
    EXPECT_EQ(app.ui.toastText(), std::nullopt);
}

namespace {
// doRight checks that the button it receives points back at this screen through its weak
// viewController.
class ScannerScreen : public ui::ViewController {
public:
    int taps = 0;
    void doRight(CustomButton& button) {
        ++taps;
        EXPECT_EQ(button.viewController.lock().get(), this);
    }
};
}  // namespace

// The button holds its screen weakly. Once the screen is released, a tap calls nothing and the
// weak pointer has expired.
TEST(Common, BarButtonsCallTheirScreenOnlyWhileItExists) {
    AppHarness app;
    auto screen = std::make_shared<ScannerScreen>();
    auto item = Common::doRightButton(screen);
    auto button = std::dynamic_pointer_cast<CustomButton>(item->customView);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->frame().size, (gfx::Size{40, 40}));
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(screen->taps, 1);
    screen.reset();
    button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // nothing to call
    EXPECT_TRUE(button->viewController.expired());
}

TEST(Common, TitleViewAndImages) {
    AppHarness app;
    auto title = Common::doMyNavigation("班级");
    EXPECT_EQ(title->text(), "班级");
    EXPECT_EQ(title->frame().size, (gfx::Size{100, 44}));
    EXPECT_EQ(title->textColor(), gfx::Color::whiteColor());
    // A title wider than its label (our font runs wider than the phone's) widens it to fit.
    const std::pair<const char*, gfx::Size> wideTitles[] = {{"真实姓名修改", {100, 44}}, {"园所选择", {70, 30}}};
    for (const auto& [text, size] : wideTitles) {
        auto wide = Common::doMyNavigation(text, size);
        EXPECT_GT(wide->frame().width(), size.width) << text;
        EXPECT_EQ(wide->frame().height(), size.height) << text;
        EXPECT_LE(wide->sizeThatFits({}).width, wide->frame().width()) << text;
    }

    // A 1000 by 500 picture comes out as 400 by 200, keeping its aspect ratio at scale 1.
    auto scaled = Common::scaleToImage(gfx::Image::filled({1000, 500}, gfx::Color::black(), 1));
    EXPECT_EQ(scaled.size(), (gfx::Size{400, 200}));
    EXPECT_EQ(scaled.scale(), 1);
    EXPECT_TRUE(Common::doGetBackgroundImg("no-such-image").isNull());
    // An unknown name gives a null image and a known one a resizable image.
    EXPECT_TRUE(Common::doGetBackgroundImg("error.png").isResizable());
}

TEST(Common, PhoneMaskAndMessageDate) {
    // The first 3 and last 4 digits stay and the middle is masked. "138" is too short to mask, and
    // "13812" masks everything after the third digit.
    EXPECT_EQ(Common::changePhoneStr("13812345678"), "138****5678");
    EXPECT_EQ(Common::changePhoneStr("138"), "138");
    EXPECT_EQ(Common::changePhoneStr("13812"), "138**");
    // Today's date yields only the time and another day only the date. Input without a time part,
    // or malformed input, yields "".
    const std::string today = fnd::DateFormatter::format(fnd::Date::now(), "yyyy-MM-dd");
    EXPECT_EQ(Common::doGetMessageDate(today + " 09:05:00"), "09:05:00");
    EXPECT_EQ(Common::doGetMessageDate("2001-01-02 09:05:00"), "2001-01-02");
    EXPECT_EQ(Common::doGetMessageDate("2001-01-02"), "");
    EXPECT_EQ(Common::doGetMessageDate("a b c"), "");
}
