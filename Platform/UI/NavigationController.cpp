/*
 * Keeps a stack of child view controllers and shows only the top one's view inside a container,
 * beneath one shared navigation bar. Push, the pops and setViewControllers all edit stack_ first
 * and then go through transition, which calls the delegate, brackets appearance callbacks, swaps
 * the child view, rebuilds the bar's items, lays out, detaches leaving children and asks any tab
 * bar controller to recheck its bar. The bar's back button and the edge-pan gesture both end in
 * popViewController, and a private gate decides whether the gesture may begin. Pushes can happen
 * before loadView, which then inserts the current top view itself.
 */
#include "Platform/UI/NavigationController.h"

#include <algorithm>

#include "Platform/UI/ContainerView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarController.h"

namespace ui {

// The pop gesture's own delegate: no pop at the root, nor over a screen with its own
// left item (a custom back button switches the swipe off).
class NavigationController::PopGestureGate : public GestureRecognizerDelegate {
public:
    explicit PopGestureGate(NavigationController* nav) : nav_(nav) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override {
        // An empty stack or a root alone leaves nothing to pop, so the swipe is refused.
        if (nav_->stack_.size() <= 1) return false;
        // Any left item on the top screen's own navigation item blocks the swipe.
        return nav_->stack_.back()->navigationItem().leftBarButtonItems().empty();
    }

private:
    NavigationController* nav_;
};

NavigationController::NavigationController()
    : bar_(std::make_shared<NavigationBar>()),
      popGesture_(ScreenEdgePanGestureRecognizer::create()),
      popGate_(std::make_shared<PopGestureGate>(this)) {
    popGesture_->setDelegate(popGate_);
    // The lambda holds a raw this. The bar is shared and is also a subview of the container, so it
    // can outlive this controller, and the destructor clears onBack for that reason.
    bar_->onBack = [this] { popViewController(true); };
}

NavigationController::~NavigationController() { bar_->onBack = nullptr; }

std::shared_ptr<NavigationController> NavigationController::create(const std::shared_ptr<ViewController>& root) {
    auto nav = std::make_shared<NavigationController>();
    // A null root gives an empty stack. Before the view loads, transition only records the child
    // and calls the delegate.
    if (root) nav->pushViewController(root, false);
    return nav;
}

void NavigationController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::bounds());
    container->setBackgroundColor(gfx::Color::whiteColor());
    // The capture is weak so that the container's layout callback does not keep its owning
    // controller alive.
    container->onLayout = [weak = weakSelf<NavigationController>()] {
        if (auto self = weak.lock()) self->layoutContainer();
    };
    container->addSubview(bar_);
    setView(container);
    container->addGestureRecognizer(popGesture_);
    std::weak_ptr<NavigationController> weak = weakSelf<NavigationController>();
    // The action runs on state changes, but only Ended pops, so a swipe pops once and does not
    // track the finger.
    popGesture_->addAction([weak](GestureRecognizer& g) {
        auto self = weak.lock();
        if (self && g.state() == GestureState::Ended) self->popViewController(true);
    });
    // Views of screens pushed before loading were never added, so the top one is inserted here at
    // index 0, under the bar.
    if (auto top = topViewController()) container->insertSubview(top->view(), 0);
    updateBar();
    layoutContainer();
}

// Only the top child gets appearance callbacks forwarded. Covered screens count as gone.
std::vector<std::shared_ptr<ViewController>> NavigationController::appearanceChildren() const {
    if (stack_.empty()) return {};
    return {stack_.back()};
}

// An empty stack answers null even when something is presented. Otherwise the presentation chain
// is followed to its last link.
std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    if (auto p = presentedViewController()) {
        while (p->presentedViewController()) p = p->presentedViewController();
        return p;
    }
    return top;
}

NavigationBar& NavigationController::navigationBar() { return *bar_; }

// The animated flag is ignored. Without a loaded view, loadView's own layout later applies
// barHidden_.
void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    if (isViewLoaded()) layoutContainer();
}

std::shared_ptr<ScreenEdgePanGestureRecognizer> NavigationController::interactivePopGestureRecognizer() {
    return popGesture_;
}

// The search starts at index 1, so the root's hidesBottomBarWhenPushed never counts. For example,
// [A, B] with B asking gives true, and [A] with A asking gives false.
bool NavigationController::wantsBottomBarHidden() const {
    for (size_t i = 1; i < stack_.size(); ++i)
        if (stack_[i]->hidesBottomBarWhenPushed) return true;
    return false;
}

void NavigationController::layoutContainer() {
    if (!isViewLoaded()) return;
    auto container = view();
    gfx::Rect b = container->bounds();
    bar_->setFrame({0, Screen::statusBarHeight, b.width(), Screen::navigationBarHeight});
    bar_->setHidden(barHidden_);
    // transition inserts child views at index 0, and this keeps the bar above them.
    container->bringSubviewToFront(bar_);
    if (auto top = topViewController()) {
        auto v = top->view();
        if (top->extendsUnderBars) {
            v->setFrame(b);
        } else {
            // For example, with statusBarHeight 20, navigationBarHeight 44 and a visible
            // tabBarHeight of 49 on a 568-high container, the child gets y 64 and height 568 - 64
            // - 49 = 455.
            double y = barHidden_ ? Screen::statusBarHeight : Screen::statusBarHeight + Screen::navigationBarHeight;
            double bottom = 0;
            if (auto tab = tabBarController(); tab && !tab->tabBar().isHidden()) bottom = Screen::tabBarHeight;
            v->setFrame({0, y, b.width(), b.height() - y - bottom});
        }
    }
}

void NavigationController::updateBar() {
    std::vector<std::shared_ptr<NavigationItem>> items;
    // The whole item list is rebuilt bottom to top, so the bar's last item always belongs to the
    // top screen.
    for (auto& vc : stack_) items.push_back(vc->navigationItemPointer());
    bar_->setItems(std::move(items));
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated,
                                      const std::vector<std::shared_ptr<ViewController>>& leaving) {
    // Delegate calls and removeFromParentViewController may drop the last outside reference, and
    // this keeps the controller alive to the end.
    auto keep = shared_from_this();
    // from equals to only when setViewControllers keeps the same top. The delegate and appearance
    // calls are then skipped, but the bar and layout still refresh.
    bool changes = from != to;
    bool onScreen = isOnScreen() && isViewLoaded();
    if (to && changes)
        if (auto d = delegate()) d->willShowViewController(*this, *to, animated);
    if (onScreen && changes) {
        if (from) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    if (isViewLoaded()) {
        // The isViewLoaded check keeps a never-loaded old top from being loaded just to be
        // removed.
        if (from && changes && from->isViewLoaded()) from->view()->removeFromSuperview();
        if (to) view()->insertSubview(to->view(), 0);
        updateBar();
        layoutContainer();
    }
    if (onScreen && changes) {
        if (from) from->endAppearanceTransition();
        if (to) to->endAppearanceTransition();
    }
    // Leaving children are detached only after their disappearance has ended.
    for (auto& vc : leaving) vc->removeFromParentViewController();
    if (to && changes)
        if (auto d = delegate()) d->didShowViewController(*this, *to, animated);
    // wantsBottomBarHidden depends on the stack, so the tab bar is rechecked after each change.
    if (auto tab = tabBarController()) tab->updateTabBarVisibility();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
    // Null and already-stacked controllers are ignored, so the stack never holds duplicates by
    // push.
    if (!vc || std::find(stack_.begin(), stack_.end(), vc) != stack_.end()) return;
    auto from = topViewController();
    stack_.push_back(vc);
    addChildViewController(vc);
    transition(from, vc, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root is never popped, and null is returned instead.
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    stack_.pop_back();
    transition(popped, stack_.back(), animated, {popped});
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToIndex(size_t index, bool animated) {
    // With 4 screens, index 1 pops indices 2 and 3 and returns them bottom first. Index 3 or more
    // pops nothing.
    if (index + 1 >= stack_.size()) return {};
    auto from = stack_.back();
    std::vector<std::shared_ptr<ViewController>> popped(stack_.begin() + index + 1, stack_.end());
    stack_.resize(index + 1);
    transition(from, stack_.back(), animated, popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), vc);
    if (it == stack_.end()) return {};
    // A controller not in the stack pops nothing.
    return popToIndex(it - stack_.begin(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    return popToIndex(0, animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    auto from = topViewController();
    std::vector<std::shared_ptr<ViewController>> leaving;
    // Only old screens missing from the new list leave. Kept ones stay children.
    for (auto& old : stack_)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) leaving.push_back(old);
    stack_ = std::move(controllers);
    for (auto& vc : stack_) addChildViewController(vc);
    transition(from, topViewController(), animated, leaving);
}

}  // namespace ui
