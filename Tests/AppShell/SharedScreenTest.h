/*
 * SetUp resets the main loop, defaults, device settings and application, and TearDown undoes them,
 * so no case sees another's state. The loop runs on a manual clock, so time moves only through
 * advance. Subclasses present screens from root and call settle between interactions.
 */
#pragma once
// A fresh app container, device stand-ins, main loop on the manual clock and application for
// each case of the shared screens, with a key window whose root screen presents them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Platform/Device/DeviceSettings.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/UITestDriver.h"
#include "Platform/UI/Window.h"
#include "Tests/Foundation/TemporaryFolder.h"

class SharedScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loop is reset before anything can schedule on it, so tasks left by an earlier case
        // never run here.
        loop.reset();
        loop.useManualClock(true);
        fnd::AppContainer::useRoot(container.path);
        fnd::UserDefaults::resetStandard();
        dev::DeviceSettings::reset();
        dev::PhotoLibrary::setDevicePicturesFolder(pictures());
        dev::PhotoLibrary::authorization().setStatus(dev::AuthorizationStatus::Authorized);
        ui::Application::shared().resetForTesting();
        window = ui::Window::create();
        root = ui::ViewController::create();
        navigation = ui::NavigationController::create(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        loop.runUntilIdle();
    }
    void TearDown() override
    {
        // Pending work drains while the container and window still exist.
        loop.runUntilIdle(5);
        ui::Application::shared().resetForTesting();
        loop.reset();
        loop.useManualClock(false);
        dev::DeviceSettings::reset();
        fnd::UserDefaults::resetStandard();
        // The container root is released last, after everything that used it has been reset.
        fnd::AppContainer::useRoot(std::nullopt);
    }
    std::string pictures() const { return container.path + "/Pictures"; }
    fnd::UserDefaults& defaults() { return fnd::UserDefaults::standard(); }
    // Runs pending work, moves the manual clock one second so timed transitions can complete, then
    // runs whatever that released.
    void settle()
    {
        loop.runUntilIdle(5);
        loop.advance(1);
        loop.runUntilIdle(5);
    }

    // Declared first, so it outlives the other members, which are destroyed in reverse order.
    TemporaryFolder container;
    fnd::RunLoop& loop = fnd::RunLoop::main();
    ui::UITestDriver driver;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> navigation;
};
