/*
 * Runs a horizontally paged container of child controllers under an SCNavTabBar1. The factory
 * functions set the children, the arrow flag and the parent. viewDidLoad reads each child's title
 * into the bar and lays the child views side by side in a paging scroll view, becoming the bar's
 * delegate and the scroll view's delegate. Taps on the bar scroll the pages, and scrolling feeds
 * the page index back to the bar.
 */
#include "Classes/AppShell/SCNavTabBar1Controller.h"

#include "Platform/UI/Screen.h"

std::shared_ptr<SCNavTabBar1Controller> SCNavTabBar1Controller::initWithShowArrowButton(bool showArrowButton) {
    auto controller = std::make_shared<SCNavTabBar1Controller>();
    controller->showArrowButton = showArrowButton;
    return controller;
}

std::shared_ptr<SCNavTabBar1Controller> SCNavTabBar1Controller::initWithSubViewControllers(
    std::vector<std::shared_ptr<ui::ViewController>> subViewControllers) {
    auto controller = std::make_shared<SCNavTabBar1Controller>();
    controller->subViewControllers = std::move(subViewControllers);
    return controller;
}

std::shared_ptr<SCNavTabBar1Controller> SCNavTabBar1Controller::initWithParentViewController(
    const std::shared_ptr<ui::ViewController>& parent) {
    auto controller = std::make_shared<SCNavTabBar1Controller>();
    controller->addParentController(parent);
    return controller;
}

std::shared_ptr<SCNavTabBar1Controller> SCNavTabBar1Controller::initWithSubViewControllers(
    std::vector<std::shared_ptr<ui::ViewController>> subViewControllers,
    const std::shared_ptr<ui::ViewController>& parent, bool showArrowButton) {
    auto controller = std::make_shared<SCNavTabBar1Controller>();
    controller->subViewControllers = std::move(subViewControllers);
    controller->showArrowButton = showArrowButton;
    controller->addParentController(parent);
    return controller;
}

// A null parent is ignored. Otherwise this controller becomes the parent's child and its view is
// added to the parent's view.
void SCNavTabBar1Controller::addParentController(const std::shared_ptr<ui::ViewController>& parent) {
    if (!parent) return;
    parent->extendsUnderBars = false;
    parent->addChildViewController(shared_from_this());
    parent->view()->addSubview(view());
}

void SCNavTabBar1Controller::setNavTabbarColor(const gfx::Color& color) {
    // Fully transparent black counts as unset and becomes the default colour.
    navTabBarColor = color == gfx::Color::rgb(0, 0, 0, 0) ? gfx::Color::rgb255(240, 230, 230) : color;
}

void SCNavTabBar1Controller::viewDidLoad() {
    // This starting value is replaced by the first scroll callback.
    currentIndex_ = 1;
    titles_.clear();
    for (const auto& child : subViewControllers) titles_.push_back(child->title());

    const auto screen = ui::Screen::size();
    navTabBar_ = SCNavTabBar1::create({{0, 0}, {screen.width, 44}}, showArrowButton);
    // The delegate is held weakly, and the cast gives null if this object does not implement
    // SCNavTabBarDelegate.
    navTabBar_->delegate = std::dynamic_pointer_cast<SCNavTabBarDelegate>(shared_from_this());
    navTabBar_->lineColor = navTabBarLineColor;
    navTabBar_->itemTitles = titles_;
    navTabBar_->arrowImage = navTabBarArrowImage;
    navTabBar_->updateData();

    // The page height is the screen minus the bar, a 20-point status bar and a 44-point navigation
    // bar: 568 becomes 460.
    const double pageHeight = screen.height - 44 - 20 - 44;
    mainView_ = ui::ScrollView::create({{0, navTabBar_->frame().maxY()}, {screen.width, pageHeight}});
    mainView_->setDelegate(std::dynamic_pointer_cast<ui::ScrollViewDelegate>(shared_from_this()));
    mainView_->setPagingEnabled(true);
    mainView_->setBounces(mainViewBounces);
    mainView_->showsHorizontalScrollIndicator = false;
    // One screen width per child, with zero height, so the scroll view pages only horizontally.
    mainView_->setContentSize({screen.width * subViewControllers.size(), 0});
    view()->addSubview(mainView_);
    view()->addSubview(navTabBar_);

    for (size_t i = 0; i < subViewControllers.size(); ++i) {
        const auto& child = subViewControllers[i];
        child->view()->setFrame({{i * screen.width, 0}, {screen.width, pageHeight}});
        mainView_->addSubview(child->view());
        addChildViewController(child);
    }
}

void SCNavTabBar1Controller::itemDidSelectedWithIndex(int index) {
    // Page i starts at i screen widths, so index 2 on a 320-point screen scrolls to x 640.
    mainView_->setContentOffset({index * ui::Screen::size().width, 0}, scrollAnimation);
}

void SCNavTabBar1Controller::shouldPopNavgationItemMenu(bool pop, double height) {
    auto bar = navTabBar_;
    // An open menu adds `height` to the 44-point bar, and refresh() runs once the resize finishes.
    const double barHeight = pop ? height + 44 : 44;
    ui::View::animate(0.5, [bar, barHeight] {
        auto frame = bar->frame();
        frame.size.height = barHeight;
        bar->setFrame(frame);
    }, [bar](bool) { bar->refresh(); });
}

void SCNavTabBar1Controller::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The page is the horizontal offset divided by the screen width: 640 on a 320-point screen is
    // page 2. It drives both the underline position and the current item.
    currentIndex_ = scrollView.contentOffset().x / ui::Screen::size().width;
    navTabBar_->linlo = static_cast<float>(currentIndex_);
    navTabBar_->setCurrentItemIndex(static_cast<int>(currentIndex_));
}
