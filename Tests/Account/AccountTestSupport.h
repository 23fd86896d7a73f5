#pragma once
// Small steps the account screen tests share.

#include <memory>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TextField.h"
#include "Tests/Support/App/AppHarness.h"

namespace accounttest {

// Pushes a screen on the visible navigation stack, as the screen that opens it would.
inline void push(AppHarness& app, const std::shared_ptr<ui::ViewController>& screen) {
    auto nav = app.ui.visibleNavigationController();
    ASSERT_TRUE(nav);
    nav->pushViewController(screen, false);
    app.runUntilIdle();
}

// Replaces what a field holds with `text`, key by key.
inline void retype(AppHarness& app, const std::shared_ptr<ui::View>& field, const std::string& text) {
    ASSERT_TRUE(field);
    app.ui.clearText(field);
    if (!text.empty()) app.ui.type(field, text);
}

inline std::string toast(AppHarness& app) { return app.ui.toastText().value_or(""); }

}  // namespace accounttest
