#pragma once
// Placeholder until the pupil details are built with their own issue: keeps the pupil's
// record and shows the class name.

#include <memory>
#include <string>

#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/UI/ViewController.h"

class RosterInfoViewController : public ui::ViewController {
public:
    static std::shared_ptr<RosterInfoViewController> create() { return std::make_shared<RosterInfoViewController>(); }
    std::string className() const override { return "RosterInfoViewController"; }

    void setModel(const StudentListModel& model) { model_ = model; }
    const StudentListModel& model() const { return model_; }

protected:
    void viewDidLoad() override;

private:
    StudentListModel model_;
};
