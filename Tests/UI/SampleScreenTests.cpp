// A small sign-in form built the way the app's screens are built, driven through the test
// driver: typing through the field delegate, a tap, an alert, a busy message, a toast.

#include <gtest/gtest.h>

#include "Platform/UI/AlertView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressHUD.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TextField.h"
#include "UITestFixture.h"

using namespace ui;

namespace {

// Hides any progress HUD on each of the application's windows, animated, so that a new busy
// message or toast is not drawn over an earlier one; showToast and signIn call it before they show
// theirs.
void hideEveryOverlay() {
    for (auto& w : Application::shared().windows()) ProgressHUD::hideHUDForView(w, true);
}

// Shows the text with the error image in a HUD on the key window. hide(true, 1) hides it after 1,
// and removeFromSuperViewOnHide then takes it off the window, which is why the first test expects
// no toast text after advancing the loop by 1.0.
void showToast(const std::string& text) {
    hideEveryOverlay();
    auto hud = ProgressHUD::showHUDAddedTo(Application::shared().keyWindow(), true);
    hud->setMode(ProgressHUDMode::CustomView);
    hud->setCustomView(ImageView::create(gfx::Image::named("error.png")));
    hud->setLabelText(text);
    hud->removeFromSuperViewOnHide = true;
    hud->hide(true, 1);
}

// Pushed after a successful sign-in; the first test finds it on top by its title.
class WelcomeViewController : public ViewController {
protected:
    void viewDidLoad() override { setTitle("欢迎"); }
};

// The form is its own delegate for both text fields and for its alert. Tests read alertAnswers and
// signInRequests to see what the form did.
class SignInFormViewController : public ViewController, public TextFieldDelegate, public AlertViewDelegate {
public:
    static std::shared_ptr<SignInFormViewController> create() { return std::make_shared<SignInFormViewController>(); }
    // Button indexes, one entry per alert button pressed, in order.
    std::vector<int> alertAnswers;
    // Counts only sign-ins that got past the empty-field check.
    int signInRequests = 0;

protected:
    void viewDidLoad() override {
        setTitle("登录");
        view()->setBackgroundColor(gfx::Color::rgb255(240, 240, 240));
        phone_ = TextField::create({20, 90, 335, 40});
        phone_->setPlaceholder("请输入手机号");
        phone_->setKeyboardType(KeyboardType::NumberPad);
        // The fields and the alert are given a weak reference to the form. The second test expects
        // the form to be freed once it is popped.
        phone_->setDelegate(weakSelf<SignInFormViewController>());
        password_ = TextField::create({20, 140, 335, 40});
        password_->setPlaceholder("请输入密码");
        password_->setSecureTextEntry(true);
        password_->setReturnKeyType(ReturnKeyType::Done);
        password_->setDelegate(weakSelf<SignInFormViewController>());
        auto button = Button::create({20, 200, 335, 44});
        button->setTitle("登录");
        // The tag lets the test reach this button with tapTag(301).
        button->setTag(301);
        button->addTarget(weakSelf<SignInFormViewController>().lock(), &SignInFormViewController::signIn,
                          ControlEvent::TouchUpInside);
        auto hint = Label::create({20, 260, 335, 20});
        hint->setText("忘记密码?");
        for (auto v : std::initializer_list<std::shared_ptr<View>>{phone_, password_, button, hint}) view()->addSubview(v);
    }

    // Only the phone field is filtered. A replacement holding any character outside 0 to 9 is
    // refused. Otherwise the resulting length in UTF-16 units must stay at most 11: with 10 digits
    // present and range.length 0, one more digit gives 11 and is allowed, and a second gives 12
    // and is refused.
    bool shouldChangeCharacters(TextField& field, TextRange range, const std::string& s) override {
        if (&field != phone_.get()) return true;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return utf16Length(field.text()) - range.length + utf16Length(s) <= 11;
    }
    // Resigning here is what makes pressReturn leave no first responder in the test.
    bool textFieldShouldReturn(TextField& field) override {
        field.resignFirstResponder();
        return true;
    }
    void alertViewClickedButtonAtIndex(AlertView&, int index) override { alertAnswers.push_back(index); }

private:
    // Editing ends first, so an open field gives up the keyboard before the check. With either
    // field empty, the alert is shown and the method returns before signInRequests is counted or
    // any HUD appears.
    void signIn() {
        view()->endEditing();
        if (phone_->text().empty() || password_->text().empty()) {
            auto alert = AlertView::create("提示", "请输入手机号和密码", "确定");
            alert->setDelegate(weakSelf<SignInFormViewController>());
            alert->show();
            return;
        }
        ++signInRequests;
        hideEveryOverlay();
        ProgressHUD::showHUDAddedTo(Application::shared().keyWindow(), true)->setLabelText("正在登录...");
        // the reply arrives a second later; it reaches the form only while it exists
        fnd::RunLoop::main().after(1.0, [weak = weakSelf<SignInFormViewController>()] {
            auto self = weak.lock();
            if (!self) return;
            // showToast clears the busy HUD first, so the toast text changes from the busy message
            // to the success text.
            showToast("登录成功");
            // The welcome screen is pushed only while the form still sits in a navigation stack.
            if (auto nav = self->navigationController())
                nav->pushViewController(std::make_shared<WelcomeViewController>(), true);
        });
    }

    std::shared_ptr<TextField> phone_, password_;
};

// The fixture builds two tabs, each holding a navigation stack, and pushes the form onto the
// first. hidesBottomBarWhenPushed is set before the push, so the tab bar is hidden while the form
// is shown and comes back once it is popped.
class SampleScreenTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        form = SignInFormViewController::create();
        form->hidesBottomBarWhenPushed = true;
        auto home = ViewController::create();
        home->setTitle("首页");
        auto more = ViewController::create();
        more->setTitle("更多");
        nav = NavigationController::create(home);
        tabs = TabBarController::create();
        tabs->setViewControllers({nav, NavigationController::create(more)});
        window()->setRootViewController(tabs);
        nav->interactivePopGestureRecognizer()->setDelegate({});  // as the app's stacks do
        nav->pushViewController(form, true);
    }
    std::shared_ptr<SignInFormViewController> form;
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<TabBarController> tabs;
};

}  // namespace

TEST_F(SampleScreenTest, FormIsFilledSignsInAndShowsTheToast) {
    EXPECT_EQ(driver.visibleViewController(), form);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    EXPECT_FALSE(driver.shows("更多"));

    // the phone field takes digits only, eleven at most
    EXPECT_FALSE(driver.type("请输入手机号", "138a0013800099"));
    // 13800138000 is what remains of 138a0013800099 once the 'a' is refused and the two digits
    // past the eleventh are refused too.
    auto phone = std::dynamic_pointer_cast<TextField>(driver.find("13800138000"));
    ASSERT_NE(phone, nullptr) << driver.dump();
    EXPECT_EQ(phone->keyboardType(), KeyboardType::NumberPad);

    // no password yet: the alert, answered by its button
    EXPECT_TRUE(driver.tap("登录"));
    EXPECT_TRUE(driver.shows("请输入手机号和密码"));
    EXPECT_FALSE(driver.tap("忘记密码?"));  // covered by the alert
    EXPECT_TRUE(driver.answerAlert("确定"));
    // Index 0 is the alert's only button, "确定".
    EXPECT_EQ(form->alertAnswers, std::vector<int>{0});
    EXPECT_EQ(form->signInRequests, 0);

    EXPECT_TRUE(driver.type("请输入密码", "secret"));
    EXPECT_TRUE(driver.pressReturn());
    EXPECT_EQ(View::firstResponder(), nullptr);
    EXPECT_TRUE(driver.tapTag(301));
    EXPECT_EQ(form->signInRequests, 1);
    EXPECT_EQ(driver.toastText(), "正在登录...");

    // Advancing the loop by 1.0 runs the delayed sign-in reply.
    loop.advance(1.0);
    EXPECT_EQ(driver.toastText(), "登录成功");
    EXPECT_EQ(driver.visibleViewController()->title(), "欢迎");

    EXPECT_TRUE(driver.swipeBack());
    EXPECT_EQ(driver.visibleViewController(), form);
    // The toast scheduled to hide after 1 is gone once the loop advances another 1.0.
    loop.advance(1.0);
    EXPECT_EQ(driver.toastText(), std::nullopt);

    EXPECT_TRUE(driver.swipeBack());
    EXPECT_FALSE(tabs->tabBar().isHidden());
    EXPECT_TRUE(driver.shows("更多"));
}

// form.reset() drops the fixture's reference, but the navigation stack still holds the form until
// swipeBack pops it. When the reply runs, its weak pointer is empty, so the busy HUD stays and
// nothing is pushed.
TEST_F(SampleScreenTest, AReplyAfterTheFormIsGoneIsDropped) {
    driver.type("请输入手机号", "13800138000");
    driver.type("请输入密码", "secret");
    driver.tap("登录");
    std::weak_ptr<SignInFormViewController> weakForm = form;
    form.reset();
    EXPECT_FALSE(driver.tapBack());  // the busy overlay takes the touches
    EXPECT_TRUE(driver.swipeBack());
    EXPECT_TRUE(weakForm.expired());
    loop.advance(1.0);
    EXPECT_EQ(driver.toastText(), "正在登录...");  // no success text, no push
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
