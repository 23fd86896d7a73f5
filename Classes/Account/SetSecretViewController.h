#pragma once
// "设置密码", the second registration step: the new password twice; "完成" registers the
// account with the phone and code of the first step. Success signs the user in and makes the
// tab bar the window's root.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class SetSecretViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<SetSecretViewController> create() { return std::make_shared<SetSecretViewController>(); }
    std::string className() const override { return "SetSecretViewController"; }

    void completClick();
    bool textFieldShouldReturn(ui::TextField& field) override;

    std::map<std::string, std::string> parmDic;  // "phone", "code"

    // The sign-in of a successful registration reply for `phone`: the keys and login flags
    // are stored (never the password) and the tab bar becomes the window's root.
    static void signInRegistered(const nlohmann::json& reply, const std::string& phone);

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::TextField> addField(double top, const std::string& placeholder);
    void registered(const nlohmann::json& reply);

    std::shared_ptr<ui::TextField> setPassword;
    std::shared_ptr<ui::TextField> rePassword;
    bool sending_ = false;
};
