#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class KindergartenVController : public ui::ViewController {
public:
    static std::shared_ptr<KindergartenVController> create() { return std::make_shared<KindergartenVController>(); }
    std::string className() const override { return "KindergartenVController"; }

protected:
    void viewDidLoad() override;
};
