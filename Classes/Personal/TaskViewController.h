#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/UI/ViewController.h"

class TaskViewController : public ui::ViewController {
public:
    static std::shared_ptr<TaskViewController> create(int64_t classId) {
        auto screen = std::make_shared<TaskViewController>();
        screen->classId = classId;
        return screen;
    }
    std::string className() const override { return "TaskViewController"; }

    int64_t classId = 0;

protected:
    void viewDidLoad() override;
};
