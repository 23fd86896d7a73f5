#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/ViewController.h"

class MyGardenViewController : public ui::ViewController {
public:
    static std::shared_ptr<MyGardenViewController> create() { return std::make_shared<MyGardenViewController>(); }
    std::string className() const override { return "MyGardenViewController"; }

    // The account's manager flag as the opener has it ("1": a manager).
    void setIsManager(std::optional<std::string> isManager) { isManager_ = std::move(isManager); }

protected:
    void viewDidLoad() override;

private:
    std::optional<std::string> isManager_;
};
