#pragma once
// One teacher of a kindergarten: the full name, the second text ("atlOpenId"), the badge "管"
// of an administrator, the green "设置" and the action panel with the administrator button
// and "删除". The panel closes on "hidenView". The cell keeps the id and type of the teacher
// it shows, so its buttons always act on that teacher.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class ManageTeacherCell : public ui::TableViewCell {
public:
    explicit ManageTeacherCell(const std::string& reuseIdentifier);
    static std::shared_ptr<ManageTeacherCell> create(const std::string& reuseIdentifier);
    std::string className() const override { return "ManageTeacherCell"; }

    // Shows the teacher row; a null or missing name empties its label and a type other than 2
    // or 3 shows what a fresh row shows (no badge, "设为管理员", promoting when tapped).
    void showTeacher(const nlohmann::json& teacher);
    int64_t teacherId() const { return teacherId_; }
    int64_t teacherType() const { return teacherType_; }
    bool isAdministrator() const { return teacherType_ == 2; }

    // The row's tap count, kept as decimal text in the hidden text label.
    int tapCount() const;
    void setTapCount(int count);

    void setSelected(bool selected, bool animated = false) override;
    // "hidenView": the action panel closes.
    void infoClick();

    std::shared_ptr<ui::Label> nameLb;
    std::shared_ptr<ui::Label> phoneLb;
    std::shared_ptr<ui::Label> setLb;
    std::shared_ptr<ui::Label> ziLable;
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Button> setBtn;
    std::shared_ptr<ui::Button> canBtn;

private:
    void makeView();

    int64_t teacherId_ = 0;
    int64_t teacherType_ = 0;
    fnd::ObserverToken hidenViewToken_;
};
