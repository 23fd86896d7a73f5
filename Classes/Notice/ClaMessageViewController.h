#pragma once
// Placeholder until this screen is built with its own issue: shows its class name.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class ClaMessageViewController : public ui::ViewController {
public:
    // The list of class `classId` and message type `messType` (2 the album, 3 the notices).
    static std::shared_ptr<ClaMessageViewController> initWithContent(int64_t classId, int64_t messType) {
        auto vc = std::make_shared<ClaMessageViewController>();
        vc->classId = classId;
        vc->messType = messType;
        return vc;
    }
    int64_t classId = 0;
    int64_t messType = 0;
    std::string className() const override { return "ClaMessageViewController"; }

protected:
    void viewDidLoad() override;
};
