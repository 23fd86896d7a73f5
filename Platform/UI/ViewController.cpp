/*
 * Gives a screen its root view on first use, tracks child controllers and the presented screens
 * stacked over it, and drives each screen through will and did appearance calls. Parents own
 * children and presenters own what they present, while the links back up are weak.
 * beginAppearanceTransition and endAppearanceTransition are called in pairs and pass down to
 * appearanceChildren. Presentation and dismissal bracket the adding and removing of views between
 * those two calls.
 */
#include "Platform/UI/ViewController.h"

#include <algorithm>

#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

namespace ui {

ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    // viewDidLoad runs only once, because view_ is non-null afterwards. An override of loadView
    // that sets no view still gets a plain one sized to the screen.
    if (!view_) {
        loadView();
        if (!view_) view_ = View::create(Screen::bounds());
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadView() {
    view_ = View::create(Screen::bounds());
    view_->setBackgroundColor(gfx::Color::whiteColor());
}

void ViewController::setTitle(const std::string& t) {
    title_ = t;
    navigationItem_->setTitle(t);
    tabBarItem_.title = t;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // A null child, this controller itself and a child already held here are ignored. A child held
    // by another parent is taken from it first, which tells the child it moved to no parent.
    if (!child || child.get() == this) return;
    if (child->parentViewController().get() == this) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the only strong reference, so self keeps this controller alive
    // through the erase and the call that follows.
    auto self = shared_from_this();
    auto& list = parent->children_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto keep = shared_from_this();
    if (appearing) {
        // A repeated call in the same direction does nothing, so neither this controller nor its
        // children hear the will-call twice.
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) return;
        // Loads the view, so viewWillAppear never runs before viewDidLoad.
        view();
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) return;
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    // Stored so that endAppearanceTransition, which takes no flag, reports the same one.
    animatedTransition_ = animated;
    for (auto& child : appearanceChildren()) child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    auto keep = shared_from_this();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(animatedTransition_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(animatedTransition_);
    } else {
        // When no transition has begun, the children are left alone too.
        return;
    }
    for (auto& child : appearanceChildren()) child->endAppearanceTransition();
}

namespace {
// Climbs the parent links to the outermost container, which is the one that presents.
std::shared_ptr<ViewController> rootAncestor(std::shared_ptr<ViewController> vc) {
    while (auto p = vc->parentViewController()) vc = p;
    return vc;
}
}  // namespace

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated,
                                           std::function<void()> completion) {
    // A screen that is already presented is refused.
    if (!vc || vc->presentingViewController()) return;
    auto host = rootAncestor(shared_from_this());
    while (host->presented_) host = host->presented_;
    auto hostView = host->view();
    auto window = hostView->window();
    if (!window) window = Application::shared().keyWindow();
    // With no window, nothing is linked and the completion does not run.
    if (!window) return;
    // Read before the links change, so only a visible host gives up the screen and has the new one
    // appear.
    bool onScreen = host->isOnScreen();

    host->presented_ = vc;
    vc->presenting_ = host;
    if (onScreen) {
        host->beginAppearanceTransition(false, animated);
        vc->beginAppearanceTransition(true, animated);
    }
    auto v = vc->view();
    v->setFrame(window->bounds());
    // The new view goes just above the host's view when that view sits directly in the window,
    // otherwise it goes on top of everything.
    if (hostView->superviewPointer() == window.get()) window->insertSubviewAbove(v, hostView);
    else window->addSubview(v);
    if (onScreen) {
        host->endAppearanceTransition();
        vc->endAppearanceTransition();
    }
    if (completion) completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // A controller that presents something dismisses that. Otherwise it is dismissed by the one
    // that presented it.
    auto presenter = presented_ ? shared_from_this() : presentingViewController();
    if (!presenter) {
        // a screen inside a presented container dismisses the container
        auto root = rootAncestor(shared_from_this());
        if (root.get() != this) return root->dismissViewController(animated, std::move(completion));
        if (completion) completion();
        return;
    }
    auto top = presenter->presented_;
    std::vector<std::shared_ptr<ViewController>> chain;
    // The chain runs from what the presenter shows up to the topmost screen. If A presents B and B
    // presents C, then A.dismiss gives the chain B, C, and C.dismiss gives the chain C with B as
    // presenter.
    for (auto p = top; p; p = p->presented_) chain.push_back(p);
    bool onScreen = chain.back()->isOnScreen();
    if (onScreen) {
        chain.back()->beginAppearanceTransition(false, animated);
        presenter->beginAppearanceTransition(true, animated);
    }
    for (auto& p : chain) {
        // Only loaded views are removed, so a view is never created just to be taken away.
        if (p->isViewLoaded()) p->view()->removeFromSuperview();
    }
    // The presenter's strong link is cleared after the views are removed. Each presented screen's
    // links are then cleared so no part of the chain points at another.
    presenter->presented_.reset();
    for (auto& p : chain) p->presenting_.reset();
    for (auto& p : chain) p->presented_.reset();
    if (onScreen) {
        chain.back()->endAppearanceTransition();
        // screens in between were covered; they leave without being told again
        presenter->endAppearanceTransition();
    }
    if (completion) completion();
}

}  // namespace ui
