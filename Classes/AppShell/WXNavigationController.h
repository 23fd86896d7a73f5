#pragma once
// The navigation controller of every tab: each pushed screen gets the app's back button, and
// the edge swipe still pops any pushed screen (it is refused only at the root).

#include <memory>
#include <string>

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"

class WXNavigationController : public ui::NavigationController, public ui::NavigationControllerDelegate {
public:
    static std::shared_ptr<WXNavigationController> create(const std::shared_ptr<ui::ViewController>& root);
    std::string className() const override { return "WXNavigationController"; }

    void pushViewController(const std::shared_ptr<ui::ViewController>& vc, bool animated) override;
    // The back button's action: pops the top screen.
    void btn();

    void didShowViewController(ui::NavigationController&, ui::ViewController& shown, bool animated) override;

    // The swipe's delegate as it was when this controller loaded (it refuses the root).
    std::weak_ptr<ui::GestureRecognizerDelegate> popDelegate;

protected:
    void viewDidLoad() override;
};
