#pragma once
// The app's first window.

#include <memory>

#include "Platform/UI/Window.h"

namespace UIWindow_Launch {

// Shows the status bar in its light style, then a new white window of the screen's bounds,
// made key and visible.
std::shared_ptr<ui::Window> appWindow();

}  // namespace UIWindow_Launch
