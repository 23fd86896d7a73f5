/*
 * Builds a horizontally paging scroll view with one full-screen guide picture per page, each
 * carrying a transparent login button near its bottom. That button, or a drag that ends more than
 * 20 points past the last page, calls openLogin, which presents the login screen growing from half
 * size.
 */
#include "Classes/AppShell/GuideViewController.h"

#include "Classes/Account/LoginMainViewController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

void GuideViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::whiteColor());
    const auto size = ui::Screen::size();
    const double scale = ui::Screen::scale();
    const double pixelWidth = size.width * scale, pixelHeight = size.height * scale;
    // Pixel sizes 320×480 and 640×960 take the images without the 568h suffix; every other screen
    // takes the 568h set.
    const bool shortScreen = (pixelWidth == 320 && pixelHeight == 480) || (pixelWidth == 640 && pixelHeight == 960);
    _guideImages = shortScreen ? std::vector<std::string>{"Default-1", "Default-2", "Default-3"}
                               : std::vector<std::string>{"Default-1-568h@2x", "Default-2-568h@2x",
                                                          "Default-3-568h@2x"};

    pageScroll_ = ui::ScrollView::create({{0, 0}, size});
    pageScroll_->setPagingEnabled(true);
    pageScroll_->showsHorizontalScrollIndicator = false;
    pageScroll_->setDelegate(weakSelf<GuideViewController>());
    // The content is one screen wide per picture: three pictures on a 320-point screen give a
    // width of 960.
    pageScroll_->setContentSize({size.width * _guideImages.size(), size.height});
    for (size_t i = 0; i < _guideImages.size(); ++i) {
        auto page = ui::ImageView::create({{i * size.width, 0}, size});
        page->setImage(gfx::Image::named(_guideImages[i]));
        page->setUserInteractionEnabled(true);
        auto login = ui::Button::create({{(size.width - 130) / 2, size.height - 68}, {130, 60}});
        login->setBackgroundColor(gfx::Color::clear());
        login->addTarget(weakSelf<GuideViewController>().lock(), &GuideViewController::loginAction,
                         ui::ControlEvent::TouchUpInside);
        page->addSubview(login);
        pageScroll_->addSubview(page);
    }
    view()->addSubview(pageScroll_);
}

void GuideViewController::loginAction(ui::Button&) { openLogin(); }

void GuideViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    // This is how far the drag went beyond the last page. With 960 of content and a 320 view the
    // last page sits at 640, so an offset of 665 gives 25, which is enough to open the login.
    const double pastEnd = scrollView.contentOffset().x - (scrollView.contentSize().width - view()->frame().size.width);
    if (pastEnd > 20) openLogin();
}

void GuideViewController::openLogin() {
    // A second trigger while the login is up does nothing.
    if (presentedViewController()) return;
    ui::Application::shared().setStatusBarHidden(false);
    auto login = LoginMainViewController::create();
    auto loginView = login->view();
    // An empty frame falls back to the screen bounds. The view starts at half that size, centred:
    // for 320×568 it starts at (80, 142) sized 160×284, then grows to full size over half a
    // second.
    const gfx::Rect full = loginView->frame().isEmpty() ? ui::Screen::bounds() : loginView->frame();
    loginView->setFrame({{full.origin.x + full.size.width / 4, full.origin.y + full.size.height / 4},
                         {full.size.width / 2, full.size.height / 2}});
    presentViewController(login, true);
    ui::View::animate(0.5, [loginView, full] { loginView->setFrame(full); });
}
