#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class ClassMainViewController : public ui::ViewController {
public:
    static std::shared_ptr<ClassMainViewController> create() { return std::make_shared<ClassMainViewController>(); }
    std::string className() const override { return "ClassMainViewController"; }

protected:
    void viewDidLoad() override;
};
