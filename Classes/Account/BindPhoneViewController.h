#pragma once
// "绑定手机" for an account with a bound phone: shows the number and unbinds it with an SMS
// code sent to that number. Success removes "apMobile", sets `userChangeReload` and goes back.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class BindPhoneViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<BindPhoneViewController> create() { return std::make_shared<BindPhoneViewController>(); }
    std::string className() const override { return "BindPhoneViewController"; }

    void doGetCode();      // the code button: grey, then the code request for the bound number
    void doUnbundPhone();  // the right bar button "解绑手机"
    void singleTap();

    std::shared_ptr<ui::TextField> phoneTF;  // the SMS code
    std::shared_ptr<ui::Button> codeBtn;

protected:
    void viewDidLoad() override;

private:
    void requestCode();
    void codeAnswered(const nlohmann::json& reply);
    // Forgets the bound phone after a successful reply; false for a refusal.
    static bool storeUnbinding(const nlohmann::json& reply);

    DataManager* dataManager = nullptr;
    bool codeInFlight_ = false;
    bool unbindInFlight_ = false;
};
