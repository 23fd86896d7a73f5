/*
 * Switches between child screens with a tab bar along the bottom. Bar taps reach select() through
 * onSelect. Both select() and setViewControllers swap the selected child's view into the container
 * behind the bar, rebuild the bar's buttons, hide the bar when the selected navigation stack asks,
 * and lay out. When the controller is on screen, appearance transitions for the old and new child
 * begin before the swap and end after it. Only the selected child counts for appearance
 * forwarding.
 */
#include "Platform/UI/TabBarController.h"

#include "Platform/UI/ContainerView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"

namespace ui {

TabBarController::TabBarController() : bar_(std::make_shared<TabBar>()) {
    // Taps on the bar pass fromBar = true, so the delegate may refuse them.
    bar_->onSelect = [this](size_t i) { select(int(i), true); };
}

// The bar's callback captures this; clearing it stops a bar that outlives the controller from
// calling back into it.
TabBarController::~TabBarController() { bar_->onSelect = nullptr; }

void TabBarController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::bounds());
    container->setBackgroundColor(gfx::Color::whiteColor());
    // A weak pointer, so the container's callback does not keep its own controller alive.
    container->onLayout = [weak = weakSelf<TabBarController>()] {
        if (auto self = weak.lock()) self->layoutContainer();
    };
    container->addSubview(bar_);
    setView(container);
    // Inserted at index 0, behind the bar that was added first.
    if (auto vc = selectedViewController()) container->insertSubview(vc->view(), 0);
    refreshTabBar();
    updateTabBarVisibility();
    layoutContainer();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::appearanceChildren() const {
    if (auto vc = selectedViewController()) return {vc};
    return {};
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || size_t(selected_) >= tabs_.size()) return nullptr;
    return tabs_[selected_];
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    auto old = selectedViewController();
    for (auto& vc : tabs_) vc->removeFromParentViewController();
    tabs_ = std::move(controllers);
    for (auto& vc : tabs_) addChildViewController(vc);
    // Replacing the list always selects the first tab, or none when it is empty; addTab restores
    // its choice afterwards.
    selected_ = tabs_.empty() ? -1 : 0;
    auto now = selectedViewController();
    // Transitions are sent only when the view is loaded and on screen, and only if the selected
    // screen changes.
    bool onScreen = isOnScreen() && isViewLoaded();
    if (onScreen && old != now) {
        if (old) old->beginAppearanceTransition(false, false);
        if (now) now->beginAppearanceTransition(true, false);
    }
    if (isViewLoaded()) {
        if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
        if (now) view()->insertSubview(now->view(), 0);
        refreshTabBar();
        updateTabBarVisibility();
        layoutContainer();
    }
    if (onScreen && old != now) {
        if (old) old->endAppearanceTransition();
        if (now) now->endAppearanceTransition();
    }
}

void TabBarController::addTab(const std::shared_ptr<ViewController>& vc) {
    auto list = tabs_;
    list.push_back(vc);
    int keep = selected_;
    setViewControllers(std::move(list));
    // With tab 2 selected, adding a tab resets the selection to 0 and then selects 2 again.
    if (keep >= 0) setSelectedIndex(keep);
}

void TabBarController::setSelectedIndex(int index) { select(index, false); }

void TabBarController::select(int index, bool fromBar) {
    // An out-of-range index does nothing, not even a delegate call.
    if (index < 0 || size_t(index) >= tabs_.size()) return;
    // Holds the controller while delegate and appearance calls run.
    auto keep = shared_from_this();
    auto target = tabs_[index];
    if (fromBar)
        if (auto d = delegate(); d && !d->shouldSelectViewController(*this, *target)) return;
    auto old = selectedViewController();
    // Tapping the selected tab swaps nothing, but a tap from the bar still reports did-select.
    if (old != target) {
        bool onScreen = isOnScreen() && isViewLoaded();
        if (onScreen) {
            if (old) old->beginAppearanceTransition(false, false);
            target->beginAppearanceTransition(true, false);
        }
        selected_ = index;
        if (isViewLoaded()) {
            if (old && old->isViewLoaded()) old->view()->removeFromSuperview();
            view()->insertSubview(target->view(), 0);
            refreshTabBar();
            updateTabBarVisibility();
            layoutContainer();
        }
        if (onScreen) {
            if (old) old->endAppearanceTransition();
            target->endAppearanceTransition();
        }
    }
    if (fromBar)
        if (auto d = delegate()) d->didSelectViewController(*this, *target);
}

void TabBarController::refreshTabBar() {
    std::vector<const TabBarItem*> items;
    for (auto& vc : tabs_) {
        // a navigation stack without a tab item of its own shows its root screen's
        const TabBarItem* item = &vc->tabBarItem();
        // A navigation stack with an empty title and no image shows its first screen's item; an
        // empty stack keeps its own empty item.
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc);
            nav && item->title.empty() && item->image.isNull() && !nav->viewControllers().empty())
            item = &nav->viewControllers().front()->tabBarItem();
        items.push_back(item);
    }
    bar_->setItems(items, selected_);
}

void TabBarController::updateTabBarVisibility() {
    bool hide = false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController()))
        hide = nav->wantsBottomBarHidden();
    bar_->setHidden(hide);
    if (isViewLoaded()) view()->setNeedsLayout();
}

void TabBarController::layoutContainer() {
    if (!isViewLoaded()) return;
    auto container = view();
    gfx::Rect b = container->bounds();
    // Height 667 puts the bar at y 618, 49 high, across the full width; the child view gets the
    // whole bounds, with the bar drawn over its bottom.
    bar_->setFrame({0, b.height() - Screen::tabBarHeight, b.width(), Screen::tabBarHeight});
    // Keeps the bar above child views inserted since.
    container->bringSubviewToFront(bar_);
    if (auto vc = selectedViewController()) vc->view()->setFrame(b);
}

}  // namespace ui
