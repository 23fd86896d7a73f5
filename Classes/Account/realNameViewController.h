#pragma once
// "真实姓名修改": edits the account's "aRealname".
// It also answers the older request object's reports as it answers its own save, though
// it never makes itself that object's delegate.

#include <memory>
#include <string>

#include "Classes/Account/AccountTextEditViewController.h"
#include "Classes/AppShell/NetWorkDelegate.h"

class realNameViewController : public AccountTextEditViewController, public NetWorkDelegate {
public:
    realNameViewController();
    static std::shared_ptr<realNameViewController> create() { return std::make_shared<realNameViewController>(); }
    std::string className() const override { return "realNameViewController"; }

    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest&) override {
        saveAnswered(reply, field()->text());
    }
    void doNetWorkFailed(const net::Error&, const NetWorkRequest&) override { saveFailed(); }
};
