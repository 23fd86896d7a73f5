#pragma once
// "手机验证": resets a forgotten password by SMS. The user asks for a code for the phone bound
// to the account (then waits 120 seconds before asking again), types the code and submits;
// the server sends a new password to the phone. Needs no sign-in. It makes itself the older
// request object's delegate and answers its code (tag 42) and reset (tag 47) reports.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/AppShell/NetWorkDelegate.h"
#include "Platform/UI/CountdownLabel.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class ForgetPWViewController : public ui::ViewController, public ui::TextFieldDelegate, public NetWorkDelegate {
public:
    static constexpr int kCodeButtonTag = 10001;
    static constexpr int kWaitSeconds = 120;

    static std::shared_ptr<ForgetPWViewController> create() { return std::make_shared<ForgetPWViewController>(); }
    std::string className() const override { return "ForgetPWViewController"; }

    void leftBtnClick();
    void codeAction();
    void getCodeActionWhitPhone(const std::string& phone);
    void submitAction();
    void timeDownWithTime(int seconds);
    void singleTap();
    bool textFieldShouldReturn(ui::TextField& field) override;

    void doNetWorkFinish(const nlohmann::json& reply, const NetWorkRequest& request) override;
    void doNetWorkFailed(const net::Error& error, const NetWorkRequest& request) override;

    std::string codeString;

protected:
    void viewDidLoad() override;

private:
    void _initViews();
    std::shared_ptr<ui::View> addRow(double top, const std::string& name, std::shared_ptr<ui::TextField>& field);
    void codeAnswered(const nlohmann::json& reply);
    void submitAnswered(const nlohmann::json& reply);
    void close();

    DataManager* _dataManager = nullptr;
    std::shared_ptr<ui::View> _bgView;
    std::shared_ptr<ui::TextField> _phoneTextField;
    std::shared_ptr<ui::TextField> _codeTextField;
    std::shared_ptr<ui::CountdownLabel> countdown_;
    bool codeInFlight_ = false;
    bool submitInFlight_ = false;
};
