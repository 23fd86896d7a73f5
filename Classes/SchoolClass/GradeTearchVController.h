/*
 * A teacher picker on top of ClassValuePickerVController. look() supplies the title, the endpoint
 * and the row keys, addFields adds the kindergarten id to the request, and handBack passes the
 * tapped row on to the delegate.
 */
#pragma once
// "老师列表": the teachers of the chosen kindergarten ("schoolTeacherList"); a tap hands the
// teacher row to the form and closes the picker.

#include <cstdint>
#include <memory>

#include "Classes/SchoolClass/ClassValuePickerVController.h"

// The picker holds this receiver weakly, so it must be kept alive elsewhere.
class GradeTearchVControllerDelage {
public:
    virtual ~GradeTearchVControllerDelage() = default;
    virtual void getTearchArray(const nlohmann::json& teacherRow) = 0;
};

class GradeTearchVController : public ClassValuePickerVController {
public:
    static std::shared_ptr<GradeTearchVController> create() { return std::make_shared<GradeTearchVController>(); }
    std::string className() const override { return "GradeTearchVController"; }

    // Sent as "schoolId" through addFields; it stays 0 until the caller sets it.
    int32_t schID = 0;
    std::weak_ptr<GradeTearchVControllerDelage> delegate;

protected:
    Look look() const override {
        Look shape{"老师列表", "schoolTeacherList", "aNickname", "tearcheseightFor"};
        shape.disclosure = false;
        shape.greyText = false;
        shape.tableShorterBy = 10;
        shape.showsRefusal = true;
        shape.handsBackFirst = true;
        return shape;
    }
    void addFields(net::FormFields& fields) const override { fields.set("schoolId", schID); }
    // Does nothing when no delegate is set or the delegate is gone.
    void handBack(const nlohmann::json& row) override {
        if (auto d = delegate.lock()) d->getTearchArray(row);
    }
};
