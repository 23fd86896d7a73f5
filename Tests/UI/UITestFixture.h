/*
 * Gives each case the main run loop on a manual clock and a freshly reset shared application.
 * TearDown resets the application again and then the loop, and puts the loop back on its real
 * clock so later tests are unaffected.
 */
#pragma once
// A clean application and a manual clock for every case.

#include <gtest/gtest.h>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/UITestDriver.h"
#include "Platform/UI/Window.h"

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.useManualClock(true);
        ui::Application::shared().resetForTesting();
    }
    void TearDown() override {
        ui::Application::shared().resetForTesting();
        loop.reset();
        loop.useManualClock(false);
    }
    std::shared_ptr<ui::Window> window() { return ui::Application::shared().keyWindow(); }

    fnd::RunLoop& loop = fnd::RunLoop::main();
    ui::UITestDriver driver;
};
