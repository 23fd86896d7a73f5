#pragma once
// A panel for releasing a bound phone with an SMS code: the code field, "获取验证码" (runs
// `phoneCodeBlock`) and "解除绑定" (runs `unBundPhoneBlock` once a code is typed). The owner
// reads the code from `phoneCodeTextField`. Nothing in the app shows it yet.

#include <functional>
#include <memory>
#include <string>

#include "Classes/Account/InsetsTextField.h"
#include "Platform/UI/View.h"

class PhoneCodeView : public ui::View, public ui::TextFieldDelegate {
public:
    explicit PhoneCodeView(const gfx::Rect& frame = {});
    static std::shared_ptr<PhoneCodeView> create(const gfx::Rect& frame = {});
    std::string className() const override { return "PhoneCodeView"; }

    void sendCodeClicked();
    void unbundPhoneClicked();
    bool textFieldShouldReturn(ui::TextField& field) override;

    std::shared_ptr<InsetsTextField> phoneCodeTextField;
    std::function<void()> phoneCodeBlock;
    std::function<void()> unBundPhoneBlock;

private:
    void build();
};
