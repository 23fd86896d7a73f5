/*
 * Finds a view's controller by search. It gathers every controller reachable from the windows'
 * root controllers through their children and presented controllers. It then walks from the view
 * up through its superviews and returns the first controller whose loaded root view is that view.
 */
#include "Classes/Other/UIView+ViewController.h"

#include <vector>

#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"

namespace UIView_ViewController {
namespace {

void collectScreens(const std::shared_ptr<ui::ViewController>& screen, std::vector<std::shared_ptr<ui::ViewController>>& all)
{
    if (!screen) return;
    all.push_back(screen);
    for (const auto& child : screen->childViewControllers()) collectScreens(child, all);
    collectScreens(screen->presentedViewController(), all);
}

}  // namespace

std::shared_ptr<ui::ViewController> ViewController(const ui::View& view)
{
    // The views keep no link to their screens: walk up the view tree and ask every screen.
    std::vector<std::shared_ptr<ui::ViewController>> screens;
    auto windows = ui::Application::shared().windows();
    // The key window is appended even when it is already in the list; a duplicate only repeats
    // controllers in the search.
    if (auto key = ui::Application::shared().keyWindow()) windows.push_back(key);
    for (const auto& window : windows)
        if (window) collectScreens(window->rootViewController(), screens);

    for (const ui::View* v = &view; v; v = v->superviewPointer()) {
        for (const auto& screen : screens)
            if (screen->isViewLoaded() && screen->view().get() == v) return screen;
    }
    return nullptr;
}

}  // namespace UIView_ViewController
