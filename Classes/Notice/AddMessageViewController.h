#pragma once
// Placeholder until this screen is built: shows its title (or its class name).

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Classes/Notice/AddMessageVCDelegate.h"
#include "Platform/UI/ViewController.h"

class AddMessageViewController : public ui::ViewController {
public:
    static std::shared_ptr<AddMessageViewController> create() {
        auto screen = std::make_shared<AddMessageViewController>();
        return screen;
    }
    std::string className() const override { return "AddMessageViewController"; }

    void setMessType(int type) { messType = type; }
    void setClassID(int classId) { classID = classId; }
    void setDelegate(std::weak_ptr<AddMessageVCDelegate> listener) { delegate = std::move(listener); }
    int messType = 0;
    int classID = 0;
    std::weak_ptr<AddMessageVCDelegate> delegate;

protected:
    void viewDidLoad() override;
};
