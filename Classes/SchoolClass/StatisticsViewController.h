#pragma once
// Placeholder until this screen is built with its own issue: shows its class name.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/ViewController.h"

class StatisticsViewController : public ui::ViewController {
public:
    static std::shared_ptr<StatisticsViewController> create() { return std::make_shared<StatisticsViewController>(); }
    void setClassID(int32_t classID) { classID_ = classID; }
    int32_t classID() const { return classID_; }

private:
    int32_t classID_ = 0;

public:
    std::string className() const override { return "StatisticsViewController"; }

protected:
    void viewDidLoad() override;
};
