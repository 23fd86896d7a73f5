/*
 * Builds the app's first window. It sets up the status bar, then creates a white window the size
 * of the screen, makes it key and visible, and returns it.
 */
#include "Classes/Other/UIWindow+Launch.h"

#include "Platform/UI/Application.h"

namespace UIWindow_Launch {

std::shared_ptr<ui::Window> appWindow()
{
    auto& application = ui::Application::shared();
    application.setStatusBarHidden(false);
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
    auto window = ui::Window::create(ui::Screen::bounds());
    window->setBackgroundColor(gfx::Color::whiteColor());
    window->makeKeyAndVisible();
    return window;
}

}  // namespace UIWindow_Launch
