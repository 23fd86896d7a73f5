#pragma once
// Placeholder until this screen is built: shows its class name.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class ForgetPWViewController : public ui::ViewController {
public:
    static std::shared_ptr<ForgetPWViewController> create() { return std::make_shared<ForgetPWViewController>(); }
    std::string className() const override { return "ForgetPWViewController"; }

protected:
    void viewDidLoad() override;
};
