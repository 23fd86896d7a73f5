#pragma once
// The login form: account and password entries, their checks, the network gate and the
// "teacherLogin" post. A successful login stores the sign-in and makes a new tab bar the
// window's root; the password itself is never stored.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class LoginMainViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<LoginMainViewController> create() { return std::make_shared<LoginMainViewController>(); }
    std::string className() const override { return "LoginMainViewController"; }

    void leftBtnClick();
    void loginAction();
    void forgetAction();
    void registerAction();  // no control calls it
    void singleTap();

    bool textFieldShouldReturn(ui::TextField& field) override;

    DataManager* dataManager = nullptr;
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::TextField> userNameTextField;
    std::shared_ptr<ui::TextField> passWordTextField;

protected:
    void viewDidLoad() override;

private:
    void buildForm();
    void loginSucceeded(const nlohmann::json& reply, const std::string& account);

    bool loginInFlight_ = false;
    fnd::ObserverToken keyboardWillHide_;
};
