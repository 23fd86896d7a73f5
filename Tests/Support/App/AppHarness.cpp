/*
 * Each harness points the process-wide singletons (main run loop, application, DataManager,
 * messaging client, network monitor, settings overrides, app container root and standard user
 * defaults) at a fresh temporary container, its own API server and an optional broker, and its
 * destructor puts them back. launch() installs a new AppDelegate, while quit() drops the delegate
 * and the loop's work so a later launch() starts again on the same container. runUntilIdle()
 * alternates loop runs with window layout, because layout can post more work. signInAs() saves a
 * canned login reply as user data instead of going through the login screen.
 */
#include "Tests/Support/App/AppHarness.h"

#include "Platform/UI/Renderer.h"

#include <cstdlib>

#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/MainTabBarController.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/Settings.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Net/NetworkMonitor.h"
#include "Platform/UI/Application.h"

namespace {

// mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the string afterwards
// names the folder actually made; a null return means nothing was created.
std::filesystem::path makeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovira-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary app container");
    return pattern;
}

// Called on construction, quit and destruction so no session, screen stack or network type carries
// over from one case to the next.
void resetProcessState() {
    im::Client::shared().logout();
    ui::Application::shared().resetForTesting();
    DataManager::resetForTesting();
    net::NetworkMonitor::shared().setType(net::NetworkType::WiFi);
}

}  // namespace

AppHarness::AppHarness() : AppHarness(0u) {}

// Loop and process state are reset before the container root and defaults switch, and every
// settings override is set before launch() so the app reads the test hosts from its first start.
AppHarness::AppHarness(unsigned options) : loop(fnd::RunLoop::main()), container_(makeTemporaryFolder()) {
    loop.reset();
    loop.useManualClock(true);
    resetProcessState();

    fnd::AppContainer::useRoot(container_.string());
    fnd::UserDefaults::resetStandard();

    fnd::Settings::clearOverrides();
    std::string host = server.rootUrl();
    if (!host.empty() && host.back() == '/') host.pop_back();
    fnd::Settings::setOverride(fnd::Settings::Key::ApiHost, host);
    fnd::Settings::setOverride(fnd::Settings::Key::ImageHost, host);
    fnd::Settings::setOverride(fnd::Settings::Key::PointsPageHost, host);
    if (options & Broker) {
        broker = std::make_unique<TestBroker>();
        fnd::Settings::setOverride(fnd::Settings::Key::BrokerHost, broker->host());
        // The app speaks TLS to the broker, as it does by default.
        fnd::Settings::setOverride(fnd::Settings::Key::BrokerPort, std::to_string(broker->tlsPort()));
        fnd::Settings::setOverride(fnd::Settings::Key::BrokerTLS, "1");
        fnd::Settings::setOverride(fnd::Settings::Key::BrokerCAFile, broker->tls().caFile);
        fnd::Settings::setOverride(fnd::Settings::Key::ImAppKey, broker->appKey());
    }
    // With NotLaunched the caller prepares defaults or files first and then calls launch() itself.
    if (!(options & NotLaunched)) launch();
}

// The container is removed last, after the root and defaults no longer point into it.
AppHarness::~AppHarness() {
    // Replies still on their way land while the server runs; then nothing is left behind.
    loop.runUntilIdle(5.0);
    resetProcessState();
    delegate.reset();
    loop.reset();
    loop.useManualClock(false);
    fnd::Settings::clearOverrides();
    fnd::AppContainer::useRoot(std::nullopt);
    fnd::UserDefaults::resetStandard();
    std::error_code ignored;
    std::filesystem::remove_all(container_, ignored);
}

void AppHarness::launch() {
    delegate = AppDelegate::create();
    auto& application = ui::Application::shared();
    application.setDelegate(delegate);
    application.launch();
    runUntilIdle();
}

void AppHarness::quit() {
    ui::Application::shared().terminate();
    // Nothing of the ended process runs again: its tasks and timers go, its state is dropped.
    loop.reset();
    resetProcessState();
    delegate.reset();
    fnd::UserDefaults::resetStandard();
}

// Each pass runs the loop and lays out the window, and succeeds once layout left no pending work
// and a zero-limit run also succeeds. False means a loop run did not finish within the limit. With
// no window the first successful run is enough, and after ten passes one last run decides.
bool AppHarness::runUntilIdle(double realLimitSeconds) {
    for (int pass = 0; pass < 10; ++pass) {
        if (!loop.runUntilIdle(realLimitSeconds)) return false;
        auto w = window();
        if (!w) return true;
        w->layoutIfNeeded();
        if (loop.pendingWork() == 0 && loop.runUntilIdle(0.0)) return true;
    }
    return loop.runUntilIdle(realLimitSeconds);
}

void AppHarness::advance(double seconds) {
    loop.advance(seconds);
    runUntilIdle();
}

nlohmann::json AppHarness::loginReply(Role role) {
    nlohmann::json result = {{"aCreateTime", "2016-03-01 08:00:00"},
                             {"aLoginStatus", 1},
                             {"noPassword", 0},
                             {"aeSchoolId", 15},
                             {"ahImgLarge", "/upload/head/large.png"},
                             {"ahImgNormal", "/upload/head/normal.png"},
                             {"ahImgSmall", "/upload/head/small.png"},
                             {"atTeacherId", 40},
                             {"aIsChanged", 0},
                             {"thirds", {{{"atlType", "sj"}, {"atlOpenId", "13800138000"}}}}};
    switch (role) {
        case Role::Teacher:
            result.update({{"aId", 100}, {"aUsername", "zb100"}, {"aNickname", "王老师"}, {"aRealname", "王芳"},
                           {"type", 3}, {"teacherId", 40}, {"isManager", 0}});
            break;
        case Role::Employee:
            result.update({{"aId", 200}, {"aUsername", "zb200"}, {"aNickname", "李园长"}, {"aRealname", "李娜"},
                           {"type", 2}, {"schoolId", 15}, {"isManager", 0}});
            break;
        case Role::Manager:
            result.update({{"aId", 300}, {"aUsername", "zb300"}, {"aNickname", "赵经理"}, {"aRealname", "赵强"},
                           {"type", 3}, {"teacherId", 41}, {"isManager", 1}});
            break;
    }
    // Role::Teacher has aId 100, giving token "token-100" and messaging user "u100", or
    // "im-token-100" without a broker.
    const std::string id = std::to_string(result["aId"].get<int>());
    result["aToken"] = "token-" + id;
    result["aRongToken"] = broker ? broker->registerUser("u" + id) : "im-token-" + id;
    return {{"result", 1}, {"returnResult", result}};
}

void AppHarness::signInAs(Role role) {
    // Data is cleared first so keys saved for an earlier role do not remain alongside the new
    // ones.
    if (!launched()) launch();
    Common::clearAllData();
    Common::saveUserData(loginReply(role));
    defaults().setBool(true, "is_Login");
    defaults().synchronize();
    delegate->window->setRootViewController(MainTabBarController::create());
    runUntilIdle();
}

std::string AppHarness::screenshot(const std::string& name) {
    runUntilIdle();
    return ui::Renderer::saveScreenshot(name);
}

std::shared_ptr<ui::Window> AppHarness::window() const {
    // Before launch() there is no delegate, so the application's key window is used instead.
    return delegate ? delegate->window : ui::Application::shared().keyWindow();
}

std::string AppHarness::rootClassName() const {
    auto w = window();
    auto root = w ? w->rootViewController() : nullptr;
    return root ? root->className() : "";
}

std::string AppHarness::documentPath(const std::string& name) const {
    return fnd::AppContainer::documentPath(name);
}
