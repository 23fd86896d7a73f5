/*
 * Adds the app's back button to every screen pushed above the root, with `btn` as its action.
 * Becoming its own navigation delegate lets `didShowViewController` switch the edge swipe's
 * delegate: the saved original when the root is shown, none otherwise.
 */
#include "Classes/AppShell/WXNavigationController.h"

#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"

std::shared_ptr<WXNavigationController> WXNavigationController::create(const std::shared_ptr<ui::ViewController>& root) {
    auto nav = std::make_shared<WXNavigationController>();
    if (root) nav->pushViewController(root, false);
    return nav;
}

void WXNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    // Saved before this controller sets its own delegate, so the original can be handed back to
    // the swipe at the root.
    popDelegate = interactivePopGestureRecognizer()->delegate();
    setDelegate(std::static_pointer_cast<ui::NavigationControllerDelegate>(
        std::dynamic_pointer_cast<WXNavigationController>(shared_from_this())));
}

void WXNavigationController::pushViewController(const std::shared_ptr<ui::ViewController>& vc, bool animated) {
    // An empty stack means `vc` is the root, which gets no back button.
    if (!viewControllers().empty()) {
        auto back = ui::Button::create(ui::ButtonType::Custom, {{0, 0}, {25, 25}});
        const gfx::Image image = gfx::Image::named("activity_back_image");
        back->setImage(image, ui::ControlState::Normal);
        back->setImage(image, ui::ControlState::Highlighted);
        back->setImageEdgeInsets({0, 0, 0, 0});
        // This controller is the target, so the button pops this controller's stack.
        back->addTarget(std::dynamic_pointer_cast<WXNavigationController>(shared_from_this()),
                        &WXNavigationController::btn, ui::ControlEvent::TouchUpInside);
        vc->navigationItem().setLeftBarButtonItem(ui::BarButtonItem::withCustomView(back));
    }
    ui::NavigationController::pushViewController(vc, animated);
}

void WXNavigationController::btn() {
    popViewController(true);
}

void WXNavigationController::didShowViewController(ui::NavigationController&, ui::ViewController& shown, bool) {
    auto gesture = interactivePopGestureRecognizer();
    // At the root the saved delegate is restored. On any other screen an empty delegate leaves
    // nothing to refuse the swipe.
    if (!viewControllers().empty() && viewControllers().front().get() == &shown)
        gesture->setDelegate(popDelegate);
    else
        gesture->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>());
}
