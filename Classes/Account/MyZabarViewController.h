#pragma once
// Placeholder until this screen is built: shows its class name.

#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class MyZabarViewController : public ui::ViewController {
public:
    static std::shared_ptr<MyZabarViewController> create() { return std::make_shared<MyZabarViewController>(); }
    std::string className() const override { return "MyZabarViewController"; }

protected:
    void viewDidLoad() override;
};
