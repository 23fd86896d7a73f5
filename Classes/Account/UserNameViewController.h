#pragma once
// "修改Zorbel号": edits the account's "aUsername".
// It also answers the older request object's reports as it answers its own save, though
// it never makes itself that object's delegate.

#include <memory>
#include <string>

#include "Classes/Account/AccountTextEditViewController.h"
#include "Classes/AppShell/NetWorkDelegate.h"

class UserNameViewController : public AccountTextEditViewController, public NetWorkDelegate {
public:
    UserNameViewController();
    static std::shared_ptr<UserNameViewController> create() { return std::make_shared<UserNameViewController>(); }
    std::string className() const override { return "UserNameViewController"; }

    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest&) override {
        saveAnswered(reply, field()->text());
    }
    void doNetWorkFailed(const net::Error&, const NetWorkRequest&) override { saveFailed(); }
};
