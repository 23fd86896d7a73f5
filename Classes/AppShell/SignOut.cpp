#include "Classes/AppShell/SignOut.h"

#include "Classes/Account/LogAndRegViewController.h"
#include "Classes/Account/LoginMainViewController.h"
#include "Classes/AppShell/AppDelegate.h"
#include "Classes/AppShell/Common.h"
#include "Classes/AppShell/DataManager.h"
#include "Platform/Foundation/AppContainer.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Messaging/Client.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/UI/Application.h"

void SignOut::clearSignIn() {
    Common::clearAllData();
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(false, "is_Login");
    defaults.removeObjectForKey("isLogin_userName");
    defaults.removeObjectForKey("isLogin_passWord");
    defaults.synchronize();
}

void SignOut::resetOtherLoginFlags() {
    auto& defaults = fnd::UserDefaults::standard();
    for (const char* key : {"isLogin_openId", "isLogin_nickname", "isLogin_type"}) defaults.removeObjectForKey(key);
    defaults.setBool(false, "isLogin_third");
}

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

void SignOut::tearDownMessaging() {
    detachMessagingObservers();
    auto& client = im::Client::shared();
    client.disconnect(false);
    client.logout();
}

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
    Common::showHUDWithTitle(kExpiredText, gfx::Image(), 0, 1);
}

void SignOut::logoutForm() {
    auto& defaults = fnd::UserDefaults::standard();
    // The server is told; its answer changes nothing here, so it is not read at all.
    if (DataManager::exists())
        net::HttpClient::shared().postForm(DataManager::sharedManager().hostURL + "accountLogout",
                                           {{"accountId", defaults.stringForKey("aId")},
                                            {"accountToken", defaults.stringForKey("aToken")}},
                                           [](const net::Result&) {});
    clearSignIn();
    resetOtherLoginFlags();
    removeClassFiles();
    forgetAccountLeftovers();
    removeChosenClassesAndRoles("vibration");
    tearDownMessaging();
    setRoot(Root::StartScreen);
}

void SignOut::shortForm() {
    clearSignIn();
    removeClassFiles();
    forgetAccountLeftovers();
    tearDownMessaging();
    setRoot(Root::StartScreen);
    Common::showHUDWithTitle(kExpiredText, gfx::Image(), 0, 1);
}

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

void SignOut::rootOnlyForm() {
    removeClassFiles();
    forgetAccountLeftovers();
    detachMessagingObservers();
    setRoot(Root::LoginForm);
}
