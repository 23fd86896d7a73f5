#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class InstitutionDetailsViewController : public ui::ViewController {
public:
    static std::shared_ptr<InstitutionDetailsViewController> create() {
        auto screen = std::make_shared<InstitutionDetailsViewController>();
        return screen;
    }
    std::string className() const override { return "InstitutionDetailsViewController"; }

    bool isCode = false;  // opened from the QR scanner

protected:
    void viewDidLoad() override;
};
