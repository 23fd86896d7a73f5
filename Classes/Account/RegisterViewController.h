#pragma once
// Placeholder until this screen is built: shows its class name.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class RegisterViewController : public ui::ViewController {
public:
    static std::shared_ptr<RegisterViewController> create() { return std::make_shared<RegisterViewController>(); }
    std::string className() const override { return "RegisterViewController"; }

protected:
    void viewDidLoad() override;
};
