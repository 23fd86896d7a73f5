/*
 * Builds the start screen: a white full-screen background holding the centred logo and
 * product-name images and a red rounded login button near the bottom edge. The screen size class
 * decides how far down the logo sits. The button's touch calls logClick, which presents the login
 * form in a navigation controller with a green bar; regClick presents the registration form the
 * same way.
 */
#include "Classes/Account/LogAndRegViewController.h"

#include "Classes/Account/LoginMainViewController.h"
#include "Classes/Account/RegisterViewController.h"
#include "Classes/Account/ScreenSizeClass.h"
#include "Platform/UI/ImageView.h"
#include "Classes/AppShell/WXNavigationController.h"

void LogAndRegViewController::viewDidLoad() {
    const gfx::Size screen = ui::Screen::size();
    const int sizeClass = ScreenSizeClass::current();

    bgView = ui::View::create({{0, 0}, screen});
    bgView->setBackgroundColor(gfx::Color::whiteColor());
    view()->addSubview(bgView);

    // Smaller size classes move the logo up: class 1 puts its top at 50, classes 2 and 3 at 80,
    // and any other value at 130.
    const double logoTop = sizeClass == 1 ? 50 : (sizeClass == 2 || sizeClass == 3) ? 80 : 130;
    auto logo = ui::ImageView::create({{(screen.width - 80) / 2, logoTop}, {80, 80}});
    logo->setImage(gfx::Image::named("icon-152x152"));
    bgView->addSubview(logo);

    // The name image starts 10 points below the 80-point logo, so with logoTop 80 its top is 170.
    auto name = ui::ImageView::create({{(screen.width - 140) / 2, logoTop + 80 + 10}, {140, 25}});
    name->setImage(gfx::Image::named("img_icon_text"));
    bgView->addSubview(name);

    // The button is inset 50 points on each side, and its 36-point height ends 64 points above the
    // screen's bottom edge.
    logBtn = ui::Button::create({{50, screen.height - 100}, {screen.width - 100, 36}});
    logBtn->setTitle("登录");
    logBtn->setTitleColor(gfx::Color::whiteColor());
    logBtn->setBackgroundColor(gfx::Color::red());
    // A radius of half the 36-point height makes both ends fully round.
    logBtn->setCornerRadius(18);
    logBtn->setClipsToBounds(true);
    logBtn->addTarget(std::static_pointer_cast<LogAndRegViewController>(shared_from_this()),
                      &LogAndRegViewController::logClick, ui::ControlEvent::TouchUpInside);
    bgView->addSubview(logBtn);
}

void LogAndRegViewController::logClick() {
    auto nav = WXNavigationController::create(LoginMainViewController::create());
    nav->navigationBar().setBarTintColor(gfx::Color::rgb255(33, 189, 107));  // the app's bar, under a white title
    presentViewController(nav, true);
}

void LogAndRegViewController::regClick() {
    auto form = RegisterViewController::create();
    form->view()->setBackgroundColor(gfx::Color::whiteColor());
    presentViewController(WXNavigationController::create(form), true);
}
