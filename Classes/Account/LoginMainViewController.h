#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class LoginMainViewController : public ui::ViewController {
public:
    static std::shared_ptr<LoginMainViewController> create() { return std::make_shared<LoginMainViewController>(); }
    std::string className() const override { return "LoginMainViewController"; }

protected:
    void viewDidLoad() override;
};
