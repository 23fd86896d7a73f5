#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class MyGardenViewController : public ui::ViewController {
public:
    static std::shared_ptr<MyGardenViewController> create() { return std::make_shared<MyGardenViewController>(); }
    std::string className() const override { return "MyGardenViewController"; }

    // The account's manager flag as text ("1": a manager).
    void setIsManager(const std::string& isManager) { this->isManager = isManager; }
    std::string isManager;

protected:
    void viewDidLoad() override;
};
