#pragma once
// Starts the app for a screen test, fresh for every case:
//   - a temporary app container (Documents/ and user defaults) of its own,
//   - the stand-in API server, with the app's API and image hosts pointed at it,
//   - a test broker when asked, with the messaging settings pointed at it,
//   - the main loop on the manual clock, a fresh application and DataManager,
//   - the launched AppDelegate, and the UI test driver on its window.
//
//   AppHarness app;                       // or AppHarness app(AppHarness::Broker);
//   app.signInAs(Role::Teacher);          // the sign-in keys as a login reply writes them
//   app.server.reply("queryAtteList", {{"result", 1}, {"returnResult", nlohmann::json::array()}});
//   app.ui.tap("每日考勤");
//   app.runUntilIdle();
//   EXPECT_TRUE(app.ui.shows("还没有考勤哦"));
//
// Everything it changes is put back by its destructor, so many cases run in one process.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/AppDelegate.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/UITestDriver.h"
#include "Platform/UI/Window.h"
#include "Tests/Support/Broker/TestBroker.h"
#include "Tests/Support/Server/ApiServer.h"

enum class Role { Teacher, Manager, Employee };

class AppHarness {
public:
    enum Option : unsigned {
        Broker = 1u << 0,       // start a test broker and point the messaging client at it
        NotLaunched = 1u << 1,  // set defaults or files first, then call launch()
    };

    AppHarness();
    explicit AppHarness(unsigned options);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Launches the app (AppDelegate on the application) and runs the loop until idle.
    void launch();
    bool launched() const { return delegate != nullptr; }
    // The user quits the app (Application::terminate) and its process ends, without destructors
    // and without another turn of its loop. launch() starts it again on the same container.
    void quit();

    // Runs the main loop until nothing is left to do, laying out the window after each pass as
    // the phone does at the end of a run-loop turn (cells are made, pictures asked for).
    bool runUntilIdle(double realLimitSeconds = 10.0);
    bool runUntil(const std::function<bool()>& done, double realLimitSeconds = 10.0) {
        return loop.runUntil(done, realLimitSeconds);
    }
    // Moves the manual clock (toasts hide, timers fire), then runs until idle.
    void advance(double seconds);

    // The login reply the stand-in server would give for the role (with the broker's
    // messaging token when there is a broker).
    nlohmann::json loginReply(Role role);
    // Writes the sign-in keys from that reply as the login does, sets "is_Login" and makes a
    // new tab bar the window's root.
    void signInAs(Role role);

    // Writes a PNG of the key window as `name`.png in $TOVIRA_SCREENSHOT_DIR (default
    // "screenshots" in the working directory) and answers its path ("" when not written).
    std::string screenshot(const std::string& name);

    fnd::UserDefaults& defaults() { return fnd::UserDefaults::standard(); }
    std::shared_ptr<ui::Window> window() const;
    // The class name of the window's root screen ("" when there is none).
    std::string rootClassName() const;
    std::string documentPath(const std::string& name) const;
    const std::filesystem::path& containerPath() const { return container_; }

    fnd::RunLoop& loop;
    support::ApiServer server;
    std::unique_ptr<TestBroker> broker;
    ui::UITestDriver ui;
    std::shared_ptr<AppDelegate> delegate;

private:
    std::filesystem::path container_;
};
