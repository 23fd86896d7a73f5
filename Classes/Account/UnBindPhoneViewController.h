#pragma once
// "绑定手机" for an account without a phone: the user types a number, asks for an SMS code
// and binds the number with it ("完成"). Success stores the number under "apMobile" as typed,
// sets `userChangeReload` and goes back.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/Button.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class DataManager;

class UnBindPhoneViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<UnBindPhoneViewController> create() {
        return std::make_shared<UnBindPhoneViewController>();
    }
    std::string className() const override { return "UnBindPhoneViewController"; }

    void doGetCode();          // the code button
    void rightButtonAction();  // "完成": the bind request
    void singleTap();
    bool textFieldShouldReturn(ui::TextField& field) override;

    std::shared_ptr<ui::Button> codeBtn;
    std::string markStr;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::TextField> addRow(double top, const std::string& name);
    void codeAnswered(const nlohmann::json& reply);
    // Keeps the bound phone after a successful reply; false for a refusal.
    static bool storeBinding(const nlohmann::json& reply, const std::string& mobile);

    DataManager* _dataManager = nullptr;
    std::shared_ptr<ui::View> _bgView;
    std::shared_ptr<ui::TextField> _phoneTextField;
    std::shared_ptr<ui::TextField> _codeTextField;
    bool codeInFlight_ = false;
    bool bindInFlight_ = false;
};
