#pragma once
// "注册", the first registration step: a phone number and the SMS code the server sent to it;
// "下一步" goes on to the password (SetSecretViewController) when the typed code is the one
// the server sent. Nothing in the app opens it yet. It makes itself the older request
// object's delegate and answers its code (tag 63) and registration (tag 46) reports.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Platform/UI/CountdownLabel.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class RegisterViewController : public ui::ViewController, public ui::TextFieldDelegate, public NetWorkDelegate {
public:
    static constexpr int kCodeButtonTag = 10001;
    static constexpr int kWaitSeconds = 120;

    static std::shared_ptr<RegisterViewController> create() { return std::make_shared<RegisterViewController>(); }
    std::string className() const override { return "RegisterViewController"; }

    void leftBtnClick();
    void codeAction();
    void getCodeActionWhitPhone(const std::string& phone);
    void registerAction();
    void agreeWebAction();  // the registration agreement in a web page
    void timeDownWithTime(int seconds);
    void singleTap();
    bool textFieldShouldReturn(ui::TextField& field) override;

    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) override;
    void doNetWorkFailed(const net::Error& error, const NetWorkRequest& request) override;

    // With the integer value 1 the screen checks a phone ("验证手机") and asks for a code
    // without "type".
    std::string pwMark;
    const std::string& codeString() const { return codeString_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::TextField> addRow(double top, const std::string& placeholder);
    void codeAnswered(const nlohmann::json& reply);

    DataManager* dataManager_ = nullptr;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::TextField> phoneTextField_;
    std::shared_ptr<ui::TextField> codeTextField_;
    std::shared_ptr<ui::CountdownLabel> countdown_;
    std::string codeString_;  // the code the server sent
    bool codeInFlight_ = false;
};
