#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class ClaMessageViewController : public ui::ViewController {
public:
    static std::shared_ptr<ClaMessageViewController> create(int64_t classId, int64_t messType) {
        auto screen = std::make_shared<ClaMessageViewController>();
        screen->classId = classId;
        screen->messType = messType;
        return screen;
    }
    std::string className() const override { return "ClaMessageViewController"; }

    int64_t classId = 0;
    int64_t messType = 0;  // 2 the class album, 3 the class notices

protected:
    void viewDidLoad() override;
};
