/*
 * Tests the overlay widgets (progress HUDs, alerts and action sheets) through the fixture's
 * driver, window and controllable loop. The helpers toast() and busy() first hide the top HUD of
 * every window, then show a new HUD on the key window. toast() also removes itself when hidden and
 * schedules a delayed hide, so its lifetime is checked by advancing the loop clock. Alert and
 * sheet tests attach recorders as delegates and answer them through the driver by button title.
 */
#include <gtest/gtest.h>

#include "Platform/UI/ActionSheet.h"
#include "Platform/UI/AlertView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ProgressHUD.h"
#include "UITestFixture.h"

using namespace ui;

class OverlayTest : public UITest {
protected:
    // What the app's toast does: hide the topmost overlay of every window, then show anew.
    std::shared_ptr<ProgressHUD> toast(const std::string& text, double seconds) {
        for (auto& w : Application::shared().windows()) ProgressHUD::hideHUDForView(w, true);
        auto hud = ProgressHUD::showHUDAddedTo(window(), true);
        hud->setMode(ProgressHUDMode::CustomView);
        hud->setCustomView(ImageView::create(gfx::Image::filled({37, 37}, gfx::Color::red())));
        hud->setLabelText(text);
        hud->setLabelFont(gfx::Font::system(13));
        // Makes a hidden toast leave its window, which is why the window has no subviews left once
        // the delay ends.
        hud->removeFromSuperViewOnHide = true;
        // Hides after the given seconds: with 2, the toast is still shown at 1.9 and gone at 2.0.
        hud->hide(true, seconds);
        return hud;
    }
    // Same clearing step as toast(), but it keeps the default spinner mode and never schedules a
    // hide, so it stays until something else hides it.
    std::shared_ptr<ProgressHUD> busy(const std::string& text) {
        for (auto& w : Application::shared().windows()) ProgressHUD::hideHUDForView(w, true);
        auto hud = ProgressHUD::showHUDAddedTo(window(), true);
        hud->setLabelText(text);
        return hud;
    }
};

TEST_F(OverlayTest, ToastReplacesBusyMessageAndHidesAfterItsDelay) {
    auto spinner = busy("正在登录...");
    EXPECT_EQ(driver.toastText(), "正在登录...");
    EXPECT_TRUE(spinner->indicator()->isAnimating());
    auto t = toast("网络错误", 2);
    // The toast's clearing step hides the spinner and takes it out of the window, leaving only the
    // toast.
    EXPECT_FALSE(spinner->isShowing());
    EXPECT_EQ(spinner->superview(), nullptr);
    EXPECT_EQ(ProgressHUD::allHUDsForView(window()).size(), 1u);
    EXPECT_EQ(driver.toastText(), "网络错误");
    EXPECT_FALSE(t->indicator()->isAnimating());

    // The advances add up to 1.9 + 0.1 = 2.0 seconds, exactly the toast's delay.
    loop.advance(1.9);
    EXPECT_EQ(driver.toastText(), "网络错误");
    loop.advance(0.1);
    EXPECT_EQ(driver.toastText(), std::nullopt);
    EXPECT_TRUE(window()->subviews().empty());
}

TEST_F(OverlayTest, ANewerToastCancelsTheOlderTimerAndOverlaysOnOtherWindowsGoToo) {
    auto onOther = ProgressHUD::showHUDAddedTo(window(), false);
    auto second = Window::create();
    second->makeKeyAndVisible();
    // makeKeyAndVisible makes the new window the fixture's window(), so the toasts go there.
    ASSERT_EQ(window(), second);
    auto first = toast("一", 1);
    EXPECT_FALSE(onOther->isShowing());  // the overlay of the window that is no longer key
    EXPECT_EQ(first->superview(), second);
    // Timeline: the first toast starts at t=0 with 1s and the second at t=0.5 with 1s. At t=1.1
    // the first's time has passed but the second is still shown; at t=1.5 it is gone.
    loop.advance(0.5);
    auto next = toast("二", 1);
    loop.advance(0.6);  // the first toast's time is up; the second stays
    EXPECT_EQ(driver.toastText(), "二");
    loop.advance(0.4);
    EXPECT_EQ(driver.toastText(), std::nullopt);
}

TEST_F(OverlayTest, OverlayOnAScreensViewIsFoundAndBlocksTouchesBelow) {
    auto content = View::create({0, 0, 375, 667});
    window()->addSubview(content);
    auto hud = ProgressHUD::showHUDAddedTo(content, false);
    hud->setMode(ProgressHUDMode::Text);
    hud->setLabelText("发送成功");
    hud->setMargin(10);
    EXPECT_EQ(driver.toastText(), "发送成功");
    // A HUD on a subview of the window still covers the point and wins hit testing over the
    // content below.
    EXPECT_EQ(window()->hitTest({100, 100}), hud);
    EXPECT_FALSE(hud->indicator()->isAnimating());
    ProgressHUD::hideHUDForView(window(), false);  // only the window's own overlays
    EXPECT_TRUE(hud->isShowing());
}

namespace {
// Records every clicked index and, when the alert has a first text field, its text at the moment
// of the click.
struct AlertRecorder : AlertViewDelegate {
    std::vector<int> indexes;
    std::string typed;
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        indexes.push_back(index);
        // For alerts without an input style there is no field, so typed keeps its earlier value.
        if (auto f = alert.textFieldAtIndex(0)) typed = f->text();
    }
};
struct SheetRecorder : ActionSheetDelegate {
    std::vector<int> indexes;
    void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override { indexes.push_back(index); }
};
}  // namespace

TEST_F(OverlayTest, AlertButtonIndexReachesTheDelegate) {
    auto recorder = std::make_shared<AlertRecorder>();
    auto alert = AlertView::create("退出登录", "确定要退出吗?", "是", {"否"});
    alert->setDelegate(recorder);
    alert->show();
    EXPECT_TRUE(driver.shows("确定要退出吗?"));
    EXPECT_EQ(AlertView::visibleAlert(), alert);
    EXPECT_TRUE(driver.answerAlert("否"));
    // The cancel button takes index 0 and the first other button index 1.
    EXPECT_EQ(recorder->indexes, std::vector<int>{1});
    EXPECT_EQ(driver.visiblePanel(), nullptr);
    // Once answered, the alert is gone, so a second answer finds no button.
    EXPECT_FALSE(driver.answerAlert("否"));
}

TEST_F(OverlayTest, AlertWithTextInputAndAGoneDelegate) {
    auto recorder = std::make_shared<AlertRecorder>();
    auto alert = AlertView::create("修改备注", "", "取消", {"确定"});
    alert->setAlertViewStyle(AlertViewStyle::PlainTextInput);
    alert->setDelegate(recorder);
    alert->show();
    EXPECT_TRUE(driver.type(alert->textFieldAtIndex(0), "小明"));
    EXPECT_TRUE(driver.answerAlert("确定"));
    EXPECT_EQ(recorder->typed, "小明");

    auto again = AlertView::create("提示", "按住录音", "取消");
    again->setDelegate(recorder);
    again->show();
    std::weak_ptr<AlertView> weakAlert = again;
    again.reset();  // the window keeps a shown alert
    recorder.reset();  // the screen that asked is gone
    // The window keeps the shown alert alive until it is answered; after that its last reference
    // is released.
    EXPECT_FALSE(weakAlert.expired());
    EXPECT_TRUE(driver.answerAlert("取消"));  // nothing to tell, nothing breaks
    EXPECT_TRUE(weakAlert.expired());
}

TEST_F(OverlayTest, ActionSheetIndexesFollowTheOrderOfItsButtons) {
    auto recorder = std::make_shared<SheetRecorder>();
    auto sheet = ActionSheet::create("", "取消", "", {"相册", "相机"});
    sheet->setDelegate(recorder);
    bool handled = false;
    sheet->addButton("保存", [&] { handled = true; });
    sheet->showInView(window());
    // Indexes follow creation order: the two other buttons take 0 and 1, cancel takes 2, and the
    // button added later takes 3.
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_TRUE(driver.answerAlert("相机"));
    // Answering closes the sheet, so it is shown again before the second answer.
    sheet->showInView(window());
    EXPECT_TRUE(driver.answerAlert("保存"));
    EXPECT_TRUE(handled);
    // The added button's own handler runs, and the delegate still receives its index 3.
    EXPECT_EQ(recorder->indexes, (std::vector<int>{1, 3}));
}

TEST_F(OverlayTest, AlertsStayWhenTheRootIsReplacedButOverlaysGo) {
    window()->setRootViewController(ViewController::create());
    auto hud = ProgressHUD::showHUDAddedTo(window(), false);
    auto alert = AlertView::create("提示", "", "好");
    alert->show();
    window()->setRootViewController(ViewController::create());
    // Replacing the root removes the HUD from the window, while the alert stays as the visible
    // panel.
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(driver.visiblePanel(), alert);
}
