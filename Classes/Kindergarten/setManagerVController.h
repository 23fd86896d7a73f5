#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class setManagerVController : public ui::ViewController {
public:
    static std::shared_ptr<setManagerVController> create() { return std::make_shared<setManagerVController>(); }
    std::string className() const override { return "setManagerVController"; }

protected:
    void viewDidLoad() override;
};
