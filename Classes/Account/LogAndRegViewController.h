#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class LogAndRegViewController : public ui::ViewController {
public:
    static std::shared_ptr<LogAndRegViewController> create() { return std::make_shared<LogAndRegViewController>(); }
    std::string className() const override { return "LogAndRegViewController"; }

protected:
    void viewDidLoad() override;
};
