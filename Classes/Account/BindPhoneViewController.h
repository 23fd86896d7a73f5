#pragma once
// Placeholder until this screen is built: shows its class name.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class BindPhoneViewController : public ui::ViewController {
public:
    static std::shared_ptr<BindPhoneViewController> create() { return std::make_shared<BindPhoneViewController>(); }
    std::string className() const override { return "BindPhoneViewController"; }

protected:
    void viewDidLoad() override;
};
