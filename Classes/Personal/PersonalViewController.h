#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class PersonalViewController : public ui::ViewController {
public:
    static std::shared_ptr<PersonalViewController> create() { return std::make_shared<PersonalViewController>(); }
    std::string className() const override { return "PersonalViewController"; }

protected:
    void viewDidLoad() override;
};
