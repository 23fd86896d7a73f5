/*
 * Builds each sign-out form from the same steps: clear the remembered sign-in, then the
 * third-party login flags, the class files, the account leftovers and the chosen class and role
 * keys, then the messaging client, and finally replace the window's root. The forms differ only in
 * which steps they take, which root they show and whether a toast follows.
 */
#include "Classes/AppShell/SignOut.h"

#include "Classes/Account/LogAndRegViewController.h"
#include "Classes/Account/LoginMainViewController.h"
#include "Classes/AppShell/AppDelegate.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Classes/AppShell/TCHttpTool.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Messaging/Client.h"
#include "Platform/UI/Application.h"

void SignOut::clearSignIn() {
    Common::clearAllData();
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(false, "is_Login");
    defaults.removeObjectForKey("isLogin_userName");
    defaults.removeObjectForKey("isLogin_passWord");
    // The cleared sign-in is synchronized at once, before the later steps run.
    defaults.synchronize();
}

void SignOut::resetOtherLoginFlags() {
    auto& defaults = fnd::UserDefaults::standard();
    // Removes the openId, nickname and type of a third-party login and turns its flag off.
    for (const char* key : {"isLogin_openId", "isLogin_nickname", "isLogin_type"}) defaults.removeObjectForKey(key);
    defaults.setBool(false, "isLogin_third");
}

// The ninth key removed is chosen by the caller: the full form passes "scoolName", the logout form
// "vibration".
void SignOut::removeChosenClassesAndRoles(const char* ninthKey) {
    auto& defaults = fnd::UserDefaults::standard();
    for (const char* key : {"isManager", "TCClassesID", "TCClassesName", "classesID", "TCClassesID1", "TCClassesName1",
                            "schoolId", ninthKey, "TCTag", "TCSchIdValue", "TCClickKindergarten",
                            "TCKindergartenIndexRow", "TCCityIndexRow", "TCRecordKindergarten", "TCSelectIndexRow",
                            "provinceId"})
        defaults.removeObjectForKey(key);
    defaults.synchronize();
}

void SignOut::removeClassFiles() {
    for (const char* name : {"classfile.txt", "permission.data"}) {
        const std::string path = fnd::AppContainer::documentPath(name);
        if (fnd::FileManager::fileExists(path)) fnd::FileManager::removeItem(path);  // a failure is ignored
    }
}

void SignOut::forgetAccountLeftovers() {
    auto& defaults = fnd::UserDefaults::standard();
    for (const char* key : {"aRongToken", "TCClassesID1", "TCClassesName1"}) defaults.removeObjectForKey(key);
    defaults.synchronize();
    im::Client::shared().removeConversationNotificationQuietHours(nullptr, nullptr);
}

void SignOut::detachMessagingObservers() {
    auto& client = im::Client::shared();
    client.setConnectionStatusObserver(nullptr);
    client.setReceiveMessageObserver(nullptr);
}

// Detaches the observers first, then disconnects and logs the client out. The upload and root-only
// forms stop after detaching, so the connection stays as it is.
void SignOut::tearDownMessaging() {
    detachMessagingObservers();
    auto& client = im::Client::shared();
    client.disconnect(false);
    client.logout();
}

// Prefers the app delegate's window, then the key window; with neither, the root stays unchanged.
// The start screen is LogAndRegViewController and the login form is LoginMainViewController.
void SignOut::setRoot(Root root) {
    std::shared_ptr<ui::Window> window;
    if (auto app = AppDelegate::current()) window = app->window;
    if (!window) window = ui::Application::shared().keyWindow();
    if (!window) return;
    if (root == Root::StartScreen)
        window->setRootViewController(LogAndRegViewController::create());
    else
        window->setRootViewController(LoginMainViewController::create());
}

void SignOut::fullForm() {
    clearSignIn();
    resetOtherLoginFlags();
    removeClassFiles();
    forgetAccountLeftovers();
    removeChosenClassesAndRoles("scoolName");
    tearDownMessaging();
    setRoot(Root::StartScreen);
    // The toast comes last, after the root is replaced.
    Common::showHUDWithTitle(kExpiredText, gfx::Image(), 0, 1);
}

void SignOut::logoutForm() {
    // The id and token are read before clearSignIn, so the logout request still carries this
    // account's values.
    auto& defaults = fnd::UserDefaults::standard();
    const net::FormFields logout{{"accountId", defaults.stringForKey("aId")},
                                 {"accountToken", defaults.stringForKey("aToken")}};
    clearSignIn();
    // The server is told, through TCHttpTool once the keys are gone: the request belongs to
    // the signed-out session, so an "errorCode" 99 answer runs the short form once more
    // (unless someone has signed in again by then); any other answer changes nothing.
    if (DataManager::exists())
        TCHttpTool::POST(DataManager::sharedManager().hostURL + "accountLogout", logout, nullptr, nullptr);
    resetOtherLoginFlags();
    removeClassFiles();
    forgetAccountLeftovers();
    removeChosenClassesAndRoles("vibration");
    tearDownMessaging();
    setRoot(Root::StartScreen);
}

// Unlike the full form, this keeps the third-party login flags and the chosen class and role keys.
void SignOut::shortForm() {
    clearSignIn();
    removeClassFiles();
    forgetAccountLeftovers();
    tearDownMessaging();
    setRoot(Root::StartScreen);
    Common::showHUDWithTitle(kExpiredText, gfx::Image(), 0, 1);
}

// The messaging connection stays up; only its observers are detached.
void SignOut::uploadForm() {
    clearSignIn();
    removeClassFiles();
    forgetAccountLeftovers();
    detachMessagingObservers();
    setRoot(Root::LoginForm);
    Common::showHUDWithTitle(kUploadText, gfx::Image(), 0, 1);
}

void SignOut::chatSendForm() {
    clearSignIn();
    removeClassFiles();
    forgetAccountLeftovers();
    tearDownMessaging();
    setRoot(Root::LoginForm);
    Common::showHUDWithTitle(kUploadText, gfx::Image(), 0, 1);
}

// Leaves the remembered sign-in, the login flags and the class choice keys in place, and shows no
// toast.
void SignOut::rootOnlyForm() {
    removeClassFiles();
    forgetAccountLeftovers();
    detachMessagingObservers();
    setRoot(Root::LoginForm);
}
