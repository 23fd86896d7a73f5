#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class AddMessageViewController : public ui::ViewController {
public:
    static std::shared_ptr<AddMessageViewController> create() {
        auto screen = std::make_shared<AddMessageViewController>();
        return screen;
    }
    std::string className() const override { return "AddMessageViewController"; }

protected:
    void viewDidLoad() override;
};
