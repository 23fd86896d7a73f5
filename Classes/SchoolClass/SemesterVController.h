#pragma once
// "学期": the terms ("getTermList"); a tap closes the picker and hands the term row to the form.

#include <memory>

#include "Classes/SchoolClass/ClassValuePickerVController.h"

class SemesterVControllerDelegate {
public:
    virtual ~SemesterVControllerDelegate() = default;
    virtual void getSemester(const nlohmann::json& /*termRow*/) {}
};

class SemesterVController : public ClassValuePickerVController {
public:
    static std::shared_ptr<SemesterVController> create() { return std::make_shared<SemesterVController>(); }
    std::string className() const override { return "SemesterVController"; }

    std::weak_ptr<SemesterVControllerDelegate> delegate;

protected:
    Look look() const override { return {"学期", "getTermList", "termName", "classIdsdeohnts"}; }
    void handBack(const nlohmann::json& row) override {
        if (auto d = delegate.lock()) d->getSemester(row);
    }
};
