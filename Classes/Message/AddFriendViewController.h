#pragma once
// "好友验证": the friend request to a found user with a greeting of the user's own ("我是" and
// the user's nickname until changed). It goes through the older request object with a
// completion of its own, so the reply never reaches another screen; a successful request
// returns the tab to its first screen after a moment, and a reply saying the sign-in is no
// longer valid ends it (also when the form has been left).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class AddFriendViewController : public ui::ViewController,
                                public ui::TextFieldDelegate,
                                public NetWorkDelegate {
public:
    static std::shared_ptr<AddFriendViewController> create() { return std::make_shared<AddFriendViewController>(); }
    std::string className() const override { return "AddFriendViewController"; }

    nlohmann::json dataDic = nlohmann::json::object();  // the found user; only "aId" is read
    void setDataDic(const nlohmann::json& record) { dataDic = record; }
    std::shared_ptr<ui::TextField> userNameTextField() const { return userNameTextField_; }

    void addAction();
    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) override;
    void doNetWorkFailed(const net::Error& error, const NetWorkRequest& request) override;

protected:
    void viewDidLoad() override;

private:
    void _initView();
    // The form was left before its reply came: what the reply means for the app still holds.
    static void answeredAfterLeaving(const nlohmann::json& reply);

    std::shared_ptr<ui::TextField> userNameTextField_;
    bool sending_ = false;
};
