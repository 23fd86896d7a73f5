/*
 * Holds the one application object of the process and moves it through Active, Inactive and
 * Background, telling the delegate at each step. It keeps weak pointers to registered windows,
 * plus one strong window of its own, and records badge, notification, status-bar and
 * opened-address state that tests read back. Reset everything between test cases with
 * resetForTesting. A notification-permission request is answered only after the main run loop runs
 * the task it posts.
 */
#include "Platform/UI/Application.h"

#include <algorithm>

#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

namespace ui {

Application& Application::shared() {
    // A function-local static: built on the first call, with initialisation that the language
    // makes thread-safe. The private constructor keeps it the only instance.
    static Application app;
    return app;
}

Application::Application() = default;

void Application::resetForTesting() {
    // The first responder resigns before the windows are dropped, so focus held by a view from the
    // last case does not carry into the next.
    if (auto responder = View::firstResponder()) responder->resignFirstResponder();
    delegate_.reset();
    windows_.clear();
    keyWindow_.reset();
    ownWindow_.reset();
    state_ = ApplicationState::Active;
    badge_ = 0;
    requestedTypes_.reset();
    permissionGranted_ = true;
    grantedTypes_ = 0;
    remoteRegistrations_ = 0;
    legacyRemoteTypes_.reset();
    scheduled_.clear();
    presented_.clear();
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    dataNetworkType_ = 5;
    openedURLs_.clear();
    systemVersion_ = "9.3";
    networkActivityIndicatorVisible = false;
    TabBarItem::resetTitleColorsForAllItems();
    // The fresh window is made last, after every field is back to its default. ownWindow_ is the
    // strong reference that keeps it alive, since windows_ and keyWindow_ hold only weak pointers.
    ownWindow_ = Window::create();
    ownWindow_->setBackgroundColor(gfx::Color::whiteColor());
    ownWindow_->makeKeyAndVisible();
}

bool Application::launch(const LaunchOptions& options) {
    // The phone keeps an app's container to the app alone.
    fnd::AppContainer::tightenToOwnerOnly();
    state_ = ApplicationState::Active;
    // The delegate is copied into a local shared_ptr, so it stays alive through the callback even
    // if the callback calls setDelegate.
    auto d = delegate_;
    bool ok = d ? d->didFinishLaunching(*this, options) : true;
    // Read again after didFinishLaunching, so a delegate set or cleared while launching is the one
    // told didBecomeActive. That call is made even when launching returned false.
    if ((d = delegate_)) d->didBecomeActive(*this);
    return ok;
}

void Application::resignActive() {
    // Only an active app resigns, so a second call while Inactive or Background sends no second
    // willResignActive.
    if (state_ != ApplicationState::Active) return;
    state_ = ApplicationState::Inactive;
    if (auto d = delegate_) d->willResignActive(*this);
}

void Application::enterBackground() {
    // From Active this passes through Inactive first. A repeated call finds Background and
    // returns, so didEnterBackground and the write happen once.
    resignActive();
    if (state_ == ApplicationState::Background) return;
    state_ = ApplicationState::Background;
    if (auto d = delegate_) d->didEnterBackground(*this);
    // The app may be ended while in the background: what its defaults hold goes to disk now.
    fnd::UserDefaults::standard().writePending();
}

void Application::enterForeground() {
    // Only leaves Background, and lands in Inactive; becomeActive finishes the move to Active.
    if (state_ != ApplicationState::Background) return;
    state_ = ApplicationState::Inactive;
    if (auto d = delegate_) d->willEnterForeground(*this);
}

void Application::becomeActive() {
    // Coming straight from Background, willEnterForeground is sent first. didBecomeActive fires
    // even when the app was already Active.
    if (state_ == ApplicationState::Background) enterForeground();
    state_ = ApplicationState::Active;
    if (auto d = delegate_) d->didBecomeActive(*this);
}

void Application::terminate() {
    // The state is left as it is; only the delegate hears of it and pending defaults are written.
    if (auto d = delegate_) d->willTerminate(*this);
    fnd::UserDefaults::standard().writePending();  // the process ends without destructors
}

void Application::registerWindow(const std::shared_ptr<Window>& w) {
    // Expired entries are pruned first, and a window already listed is not added again, so the
    // list holds no duplicates.
    std::erase_if(windows_, [](auto& weak) { return weak.expired(); });
    for (auto& weak : windows_)
        if (weak.lock() == w) return;
    windows_.push_back(w);
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    // Kept in registration order; hidden and destroyed windows are left out.
    for (auto& weak : windows_)
        if (auto w = weak.lock(); w && !w->isHidden()) out.push_back(w);
    return out;
}

void Application::setKeyWindow(const std::shared_ptr<Window>& w) {
    // A null window clears the key window without touching the list. A non-null one is registered
    // first, so it also appears in windows() while shown.
    if (w) registerWindow(w);
    keyWindow_ = w;
}

void Application::registerUserNotificationSettings(unsigned types) {
    requestedTypes_ = types;
    // Posted rather than answered now: the delegate hears the answer only after this call returns
    // and the main loop runs. permissionGranted_ is read at that later time, so
    // setNotificationPermissionAnswer still counts if called before the loop runs.
    fnd::RunLoop::main().post([this, types] {
        // All or nothing: a request for Badge|Alert (1|4 = 5) yields 5 when granted and None (0)
        // when refused.
        grantedTypes_ = permissionGranted_ ? types : NotificationType::None;
        if (auto d = delegate_) d->didRegisterUserNotificationSettings(*this, grantedTypes_);
    });
}

void Application::deliverDeviceToken(const std::vector<uint8_t>& token) {
    if (auto d = delegate_) d->didRegisterForRemoteNotifications(*this, token);
}

void Application::failRemoteRegistration(const std::string& error) {
    if (auto d = delegate_) d->didFailToRegisterForRemoteNotifications(*this, error);
}

void Application::deliverRemoteNotification(const std::map<std::string, std::string>& userInfo) {
    if (auto d = delegate_) d->didReceiveRemoteNotification(*this, userInfo);
}

void Application::presentLocalNotificationNow(const LocalNotification& n) {
    if (!permissionGranted_) return;  // a refused permission shows nothing
    presented_.push_back(n);
    // Only a positive number replaces the badge; 0 or a negative number leaves the current badge
    // as it is.
    if (n.applicationIconBadgeNumber > 0) badge_ = n.applicationIconBadgeNumber;
}

void Application::cancelAllLocalNotifications() {
    // Both lists are emptied; the badge keeps its value.
    scheduled_.clear();
    presented_.clear();
}

std::optional<int> Application::statusBarDataNetworkType() const {
    // While the bar is shown the result can still be nullopt, if setStatusBarDataNetworkType was
    // given one.
    if (statusBarHidden_) return std::nullopt;
    return dataNetworkType_;
}

bool Application::openURL(const std::string& url) {
    // Every address is recorded and reported as opened; nothing is checked.
    openedURLs_.push_back(url);
    return true;
}

}  // namespace ui
