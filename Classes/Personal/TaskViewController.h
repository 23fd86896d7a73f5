#pragma once
// Placeholder until this screen is built with its own issue: shows its class name.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class TaskViewController : public ui::ViewController {
public:
    // The daily tasks of class `classId`.
    static std::shared_ptr<TaskViewController> initWithContent(int64_t classId) {
        auto vc = std::make_shared<TaskViewController>();
        vc->classId = classId;
        return vc;
    }
    int64_t classId = 0;
    std::string className() const override { return "TaskViewController"; }

protected:
    void viewDidLoad() override;
};
