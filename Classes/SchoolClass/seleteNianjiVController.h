#pragma once
// "年级": the grades of the kindergarten's province ("getGradeList"); a tap closes the picker
// and hands the grade row to the form.

#include <cstdint>
#include <memory>

#include "Classes/SchoolClass/ClassValuePickerVController.h"

class seleteNianjiVControllerDelegate {
public:
    virtual ~seleteNianjiVControllerDelegate() = default;
    virtual void getNianjiDiction(const nlohmann::json& /*gradeRow*/) {}
};

class seleteNianjiVController : public ClassValuePickerVController {
public:
    static std::shared_ptr<seleteNianjiVController> create() { return std::make_shared<seleteNianjiVController>(); }
    std::string className() const override { return "seleteNianjiVController"; }

    int32_t shengID = 0;
    std::weak_ptr<seleteNianjiVControllerDelegate> delegate;

protected:
    Look look() const override { return {"年级", "getGradeList", "gradeName", "classIdsdeohnts"}; }
    void addFields(net::FormFields& fields) const override { fields.set("provinceId", shengID); }
    void handBack(const nlohmann::json& row) override {
        if (auto d = delegate.lock()) d->getNianjiDiction(row);
    }
};
