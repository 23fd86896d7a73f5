#pragma once
// Placeholder until this screen is built: shows its class name.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class UnBindPhoneViewController : public ui::ViewController {
public:
    static std::shared_ptr<UnBindPhoneViewController> create() { return std::make_shared<UnBindPhoneViewController>(); }
    std::string className() const override { return "UnBindPhoneViewController"; }

protected:
    void viewDidLoad() override;
};
