#pragma once
// "修改密码": changes the account's password, or sets one when the account has none
// (`isPassWord` NO: no old-password row). Success stores the new token the server answers;
// the password itself is never stored.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/TextField.h"
#include "Platform/UI/ViewController.h"

class PasswordChangeViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<PasswordChangeViewController> create() {
        return std::make_shared<PasswordChangeViewController>();
    }
    std::string className() const override { return "PasswordChangeViewController"; }

    bool isPassWord() const { return isPassWord_; }
    void setIsPassWord(bool value) { isPassWord_ = value; }

    void rightButtonAction();
    void singleTap();
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    void viewDidLoad() override;

private:
    void _initRootNavigationBarRightItem();
    void _initViews();
    // A white strip with the label and a masked password field.
    std::shared_ptr<ui::TextField> addRow(double top, const std::string& label, const std::string& placeholder);
    // Stores the new token and no-password flag of a successful reply; false for a refusal.
    static bool storeChange(const nlohmann::json& reply);

    bool isPassWord_ = true;
    bool sending_ = false;
    std::shared_ptr<ui::View> _bgView;
    std::shared_ptr<ui::TextField> _codeTextField;
    std::shared_ptr<ui::TextField> _passWordTextField;
    std::shared_ptr<ui::TextField> _rePassWordTextField;
};
