/*
 * Shows a root view controller's view as the window's lowest subview, with ModalPanel subviews
 * kept above it when the root is swapped. setRootViewController and makeKeyAndVisible send
 * appearance begin/end calls only while the window is shown, so a root set on a hidden window gets
 * its appearance on first showing. makeKeyWindow and isKeyWindow go through Application's single
 * key-window slot. visibleViewController walks down from the root through presented controllers
 * and each container's visible child.
 */
#include "Platform/UI/Window.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/ModalPanel.h"

namespace ui {

Window::Window(const gfx::Rect& frame) : View(frame) { setHidden(true); }

Window::~Window() = default;

std::shared_ptr<Window> Window::create(const gfx::Rect& frame) { return std::make_shared<Window>(frame); }

void Window::setRootViewController(const std::shared_ptr<ViewController>& vc) {
    auto old = root_;
    // Setting the current root again returns early, so that controller never gets a
    // disappear/appear pair for no change.
    if (old == vc) return;
    bool visible = !isHidden();
    // what the old root presents leaves with it
    std::vector<std::shared_ptr<ViewController>> leaving;
    // The chain runs from the old root through each presented controller, so leaving.back() is the
    // topmost one, the only one on screen, and the only one told it disappears.
    if (old)
        for (auto p = old; p; p = p->presentedViewController()) leaving.push_back(p);
    if (visible) {
        if (!leaving.empty()) leaving.back()->beginAppearanceTransition(false, false);
        if (vc) vc->beginAppearanceTransition(true, false);
    }
    // Iterates over a copy because removeFromSuperview changes subviews(); every subview except
    // ModalPanels goes, including views of presented screens and overlays.
    for (auto sub : std::vector(subviews()))
        if (!std::dynamic_pointer_cast<ModalPanel>(sub)) sub->removeFromSuperview();
    root_ = vc;
    if (vc) {
        auto v = vc->view();
        v->setFrame(bounds());
        // Index 0 puts the new root below any ModalPanel that stayed, so alerts remain on top.
        insertSubview(v, 0);
    }
    if (visible) {
        if (!leaving.empty()) leaving.back()->endAppearanceTransition();
        if (vc) vc->endAppearanceTransition();
    }
}

void Window::makeKeyAndVisible() {
    bool wasHidden = isHidden();
    setHidden(false);
    makeKeyWindow();
    // Only the hidden-to-shown change gives the root an appearance; calling this again on a shown
    // window only makes it key.
    if (wasHidden && root_) {
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

// shared_from_this needs the window to be owned by a shared_ptr, as create makes it.
void Window::makeKeyWindow() { Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this())); }

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

// Presented controllers take priority over a container's child, and the loop repeats because
// either may itself present or contain more; for example, root tab bar, then its shown navigation
// controller, then that stack's top screen.
std::shared_ptr<ViewController> Window::visibleViewController() const {
    auto vc = root_;
    while (vc) {
        if (auto p = vc->presentedViewController()) {
            vc = p;
            continue;
        }
        if (auto child = vc->visibleChild()) {
            vc = child;
            continue;
        }
        break;
    }
    return vc;
}

void Window::layoutSubviews() {
    // A root whose view is not loaded yet is skipped; setRootViewController sizes the view when it
    // is inserted.
    if (root_ && root_->isViewLoaded()) root_->view()->setFrame(bounds());
}

}  // namespace ui
