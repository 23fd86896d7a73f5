#pragma once
// One pupil of the roster: photo, name, the "已绑定" badge when an account is bound to the
// pupil, and the birth date.

#include <memory>
#include <string>

#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/View.h"

class RosterCell : public ui::View {
public:
    static constexpr const char* kReuseIdentifier = "rosterCell";

    explicit RosterCell(const gfx::Rect& frame);
    static std::shared_ptr<RosterCell> create(const gfx::Rect& frame) { return std::make_shared<RosterCell>(frame); }
    std::string className() const override { return "RosterCell"; }

    void setModel(const StudentListModel& model);
    const StudentListModel& model() const { return model_; }
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> nameLabel, bindLabel, birLabel;

private:
    StudentListModel model_;
    std::string photoAddress_;
};
