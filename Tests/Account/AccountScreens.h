#pragma once
// Opening account screens in a test the way their openers do, and writing a picture of the
// window to look at.

#include <filesystem>
#include <memory>
#include <string>

#include "Platform/Graphics/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/TextField.h"
#include "Tests/Support/App/AppHarness.h"

namespace account_test {

// Pushes the screen onto the signed-in user's visible navigation stack, without the tab bar
// (as the personal-information screen is pushed).
template <class Screen>
std::shared_ptr<Screen> push(AppHarness& app, std::shared_ptr<Screen> screen) {
    screen->hidesBottomBarWhenPushed = true;
    auto nav = app.ui.visibleNavigationController();
    if (nav) nav->pushViewController(screen, false);
    app.runUntilIdle();
    return screen;
}

// Presents the screen in its own navigation controller over the window's root.
template <class Screen>
std::shared_ptr<Screen> present(AppHarness& app, std::shared_ptr<Screen> screen) {
    auto root = app.window()->rootViewController();
    root->presentViewController(ui::NavigationController::create(screen), false);
    app.runUntilIdle();
    return screen;
}

// The visible text field with this placeholder (a label may show the same text).
inline std::shared_ptr<ui::TextField> field(AppHarness& app, const std::string& placeholder) {
    return std::dynamic_pointer_cast<ui::TextField>(app.ui.find([&](const ui::View& v) {
        auto f = dynamic_cast<const ui::TextField*>(&v);
        return f && f->placeholder() == placeholder;
    }));
}

inline bool type(AppHarness& app, const std::string& placeholder, const std::string& text) {
    return app.ui.type(field(app, placeholder), text);
}

inline void screenshot(AppHarness& app, const std::string& name) {
    const std::filesystem::path folder = "/tmp/account2-shots";
    std::filesystem::create_directories(folder);
    app.ui.layout();
    ui::Renderer::render(app.window()).writePng((folder / (name + ".png")).string());
}

}  // namespace account_test
