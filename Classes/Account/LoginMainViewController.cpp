/*
 * Builds the login form inside a full-screen background view and runs the sign-in. loginAction
 * checks the trimmed entries and the network state, then posts the untrimmed account and password
 * to "teacherLogin". loginInFlight_ blocks a second post until one of the two callbacks clears it.
 * Both callbacks hold the form only weakly. On success, loginSucceeded saves the reply, records
 * the sign-in in user defaults and replaces the window's root with a new tab bar. It then reports
 * the push device from a background queue. A keyboard-hide observer puts the background view back
 * at y 0.
 */
#include "Classes/Account/LoginMainViewController.h"

#include "Classes/Account/ForgetPWViewController.h"
#include "Classes/Account/RegisterViewController.h"
#include "Classes/Account/ScreenSizeClass.h"
#include "Classes/AppShell/AppDelegate.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/MainTabBarController.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/BackgroundQueue.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Classes/AppShell/WXNavigationController.h"
#include "Platform/UI/TapGestureRecognizer.h"

namespace {

constexpr const char* kKeyboardWillHide = "UIKeyboardWillHideNotification";

// The app delegate's window is used first, with the application's key window as the fallback. The
// result can still be null, and the caller checks for that.
std::shared_ptr<ui::Window> appWindow() {
    if (auto app = AppDelegate::current(); app && app->window) return app->window;
    return ui::Application::shared().keyWindow();
}

// Each entry is 39 points tall and inset 20 points on each side, so a 375-point-wide screen gives
// a 335-point field.
std::shared_ptr<ui::TextField> makeEntry(double top, const std::string& placeholder, double width) {
    auto field = ui::TextField::create({{20, top}, {width - 40, 39}});
    field->setPlaceholder(placeholder);
    field->setFont(gfx::Font::system(14));
    return field;
}

// A one-point line placed just under an entry. The grey background colour is set in addition to
// the image.
std::shared_ptr<ui::ImageView> makeSeparator(double top, double width) {
    auto line = ui::ImageView::create({{20, top}, {width - 40, 1}});
    line->setImage(gfx::Image::named("landingPage_Line.png"));
    line->setBackgroundColor(gfx::Color::rgb255(220, 220, 220));
    return line;
}

}  // namespace

void LoginMainViewController::viewDidLoad() {
    // This is a raw pointer to the shared manager. loginAction and loginSucceeded read hostURL and
    // cidStr through it.
    dataManager = &DataManager::sharedManager();
    navigationItem().setTitleView(Common::doMyNavigation("登录"));

    auto back = ui::Button::create({{0, 0}, {20, 20}});
    back->setBackgroundImage(gfx::Image::named("blackback_"));
    // The back button calls leftBtnClick, which dismisses the presented form.
    back->addTarget(std::static_pointer_cast<LoginMainViewController>(shared_from_this()),
                    &LoginMainViewController::leftBtnClick, ui::ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));

    buildForm();

    // The form never moves up for the keyboard; when the keyboard goes it is put back at the top.
    keyboardWillHide_ = fnd::NotificationCenter::defaultCenter().addObserver(
        kKeyboardWillHide, [weak = weakSelf<LoginMainViewController>()](const fnd::Notification&) {
            // The observer captures only a weak reference, so it neither keeps the form alive nor
            // touches it once released.
            if (auto self = weak.lock()) {
                auto frame = self->bgView->frame();
                frame.origin.y = 0;
                self->bgView->setFrame(frame);
            }
        });
}

void LoginMainViewController::buildForm() {
    const gfx::Size screen = ui::Screen::size();
    const int sizeClass = ScreenSizeClass::current();
    // This same shared pointer is the target of the tap recognizer and both buttons, and the
    // delegate of both entries. The controller must therefore be owned by a shared_ptr, as create
    // provides.
    auto self = std::static_pointer_cast<LoginMainViewController>(shared_from_this());

    view()->setBackgroundColor(gfx::Color::whiteColor());
    bgView = ui::View::create({{0, 0}, screen});
    bgView->setBackgroundColor(gfx::Color::whiteColor());
    view()->addSubview(bgView);

    auto tap = ui::TapGestureRecognizer::create();
    tap->addTarget(self, &LoginMainViewController::singleTap);
    bgView->addGestureRecognizer(tap);

    // Below the navigation bar when there is one (the form also stands alone as a root).
    const double barBottom = ui::Screen::statusBarHeight + ui::Screen::navigationBarHeight;
    // The logo top is the bar bottom plus 20, 50 or 90, depending on the size class. With a bar
    // bottom of 64, class 1 gives 84 and any class other than 1 to 3 gives 154.
    const double logoTop = barBottom + (sizeClass == 1 ? 20 : (sizeClass == 2 || sizeClass == 3) ? 50 : 90);
    auto logo = ui::ImageView::create({{(screen.width - 80) / 2, logoTop}, {80, 80}});
    logo->setImage(gfx::Image::named("icon-152x152"));
    bgView->addSubview(logo);

    const double nameTop = logoTop + 80 + 10;
    auto name = ui::ImageView::create({{(screen.width - 140) / 2, nameTop}, {140, 25}});
    name->setImage(gfx::Image::named("img_icon_text"));
    bgView->addSubview(name);

    // Each top is chained from the one above it. With logoTop 84, the name sits at 174, the
    // account entry at 219, the password at 279, the forget button at 339 and the login button at
    // 369.
    const double accountTop = nameTop + 25 + 20;
    userNameTextField = makeEntry(accountTop, "账号/手机号", screen.width);
    // Next hands focus to the password entry in textFieldShouldReturn.
    userNameTextField->setReturnKeyType(ui::ReturnKeyType::Next);
    userNameTextField->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    bgView->addSubview(userNameTextField);
    bgView->addSubview(makeSeparator(accountTop + 39, screen.width));

    const double passwordTop = accountTop + 40 + 20;
    // A white band behind the password entry. It is added first so that the entry lies above it.
    auto passwordBand = ui::View::create({{0, passwordTop}, {screen.width, 40}});
    passwordBand->setBackgroundColor(gfx::Color::whiteColor());
    bgView->addSubview(passwordBand);
    passWordTextField = makeEntry(passwordTop, "密码", screen.width);
    passWordTextField->setSecureTextEntry(true);
    passWordTextField->setReturnKeyType(ui::ReturnKeyType::Done);
    passWordTextField->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    bgView->addSubview(passWordTextField);
    bgView->addSubview(makeSeparator(passwordTop + 39, screen.width));

    const double loginTop = passwordTop + 40 + 50;
    auto login = ui::Button::create({{20, loginTop}, {screen.width - 40, 36}});
    login->setTitle("登录");
    login->setTitleColor(gfx::Color::whiteColor());
    login->titleLabel()->setFont(gfx::Font::system(15));
    login->setBackgroundColor(gfx::Color::red());
    login->setCornerRadius(5);
    login->addTarget(self, &LoginMainViewController::loginAction, ui::ControlEvent::TouchUpInside);
    bgView->addSubview(login);

    // The forget button sits 30 points above the login button, inside the gap below the password
    // separator. With the numbers above, it spans 339 to 359, and the separator is at 318.
    auto forget = ui::Button::create({{20, loginTop - 30}, {70, 20}});
    forget->setTitle("忘记密码?");
    forget->setTitleColor(gfx::Color::rgb255(200, 200, 200));
    forget->titleLabel()->setFont(gfx::Font::system(14));
    forget->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    forget->addTarget(self, &LoginMainViewController::forgetAction, ui::ControlEvent::TouchUpInside);
    bgView->addSubview(forget);
}

void LoginMainViewController::leftBtnClick() { dismissViewController(true); }

void LoginMainViewController::singleTap() {
    userNameTextField->resignFirstResponder();
    passWordTextField->resignFirstResponder();
}

bool LoginMainViewController::textFieldShouldReturn(ui::TextField& field) {
    // The entries are matched by address, so only the account entry passes focus on; any other
    // field just ends editing.
    if (&field == userNameTextField.get())
        passWordTextField->becomeFirstResponder();
    else
        field.resignFirstResponder();
    return true;
}

void LoginMainViewController::forgetAction() {
    presentViewController(WXNavigationController::create(ForgetPWViewController::create()), true);
}

void LoginMainViewController::registerAction() {
    auto nav = WXNavigationController::create(RegisterViewController::create());
    nav->navigationBar().setBarTintColor(gfx::Color::rgb255(33, 189, 107));
    presentViewController(nav, true);
}

void LoginMainViewController::loginAction() {
    // The keyboard is dismissed before any check or HUD, even when the tap is then ignored.
    singleTap();
    if (loginInFlight_) return;
    const std::string account = userNameTextField->text();
    const std::string password = passWordTextField->text();
    // Whitespace-only input counts as empty, but the untrimmed text is what gets sent.
    if (fnd::text::trim(account).empty()) {
        Common::showHUDWithTitle("账号不能为空", gfx::Image(), 0, 1);
        return;
    }
    if (fnd::text::trim(password).empty()) {
        Common::showHUDWithTitle("密码不能为空", gfx::Image(), 0, 1);
        return;
    }
    // Nothing is posted when the network check fails.
    if (!Common::GetNetWorkStateShowHUDWithTitle()) return;

    // The flag is set only after every check has passed, so a refused input can be sent again at
    // once.
    loginInFlight_ = true;
    TCHttpTool::POST(
        dataManager->hostURL + "teacherLogin", {{"username", account}, {"password", password}},
        [weak = weakSelf<LoginMainViewController>(), account](const nlohmann::json& reply) {
            auto self = weak.lock();
            if (!self) return;
            self->loginInFlight_ = false;
            if (TCHttpTool::succeeded(reply)) {
                self->loginSucceeded(reply, account);
            } else {
                // A refused login leaves whatever sign-in the device held as it was.
                Common::showHUDWithTitle(fnd::json::text(reply, "msg"), gfx::Image(), 0, 1);
            }
        },
        [weak = weakSelf<LoginMainViewController>()](const net::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->loginInFlight_ = false;
            // The global HUD is dismissed before the failure message is shown.
            Common::dismissGlobalHUD();
            Common::showHUDWithTitle("登录失败，请检查网络", gfx::Image(), 0, 1);
        });
    // The loading HUD appears after the request has been issued.
    Common::showHUDWithTitle("加载中...");
}

void LoginMainViewController::loginSucceeded(const nlohmann::json& reply, const std::string& account) {
    // Clearing runs before saving, so the reply saved next is not removed by the clear.
    Common::clearAllData();
    Common::saveUserData(reply);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);

    auto& defaults = fnd::UserDefaults::standard();
    // The password is never kept on the device; a value an older version left goes too.
    defaults.removeObjectForKey("isLogin_passWord");
    // The account name is written only when is_Login is not yet true. Otherwise the stored name
    // stays as it was, even if a different account signs in.
    if (!defaults.boolForKey("is_Login")) {
        defaults.setString(account, "isLogin_userName");
        defaults.setBool(true, "is_Login");
    }
    defaults.synchronize();

    // The device report reads what it needs here, on the main loop, and posts from a
    // background queue.
    net::FormFields fields{{"accountId", defaults.stringForKey("aId")},
                           {"accountToken", defaults.stringForKey("aToken")},
                           {"appType", "2"},
                           {"deviceType", "2"}};
    // deviceId is added only when a push client id is known; otherwise the report goes without it.
    if (!dataManager->cidStr.empty()) fields.set("deviceId", dataManager->cidStr);
    const std::string url = dataManager->hostURL + "updatePushDeviceId";

    // This form goes with the old root: keep it alive until the end of this call.
    auto keep = shared_from_this();
    // Without a window, the root stays as it is, but the device report is still posted.
    if (auto window = appWindow()) window->setRootViewController(MainTabBarController::create());
    // url and fields are copied into the task, so the background queue reads neither the form nor
    // the defaults. Both callbacks are null, so the report's reply is ignored.
    fnd::BackgroundQueue::shared().async([url, fields] { TCHttpTool::POST(url, fields, nullptr, nullptr); });
}
