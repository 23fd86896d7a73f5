#pragma once
// One pupil of the roster (a table row, reuse identifier "rosterCell"): photo, name, the
// "已绑定" badge when an account is bound to the pupil, and the birth date.

#include <memory>
#include <string>

#include "Classes/SchoolClass/StudentListModel.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableViewCell.h"

class RosterCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "rosterCell";

    RosterCell();
    static std::shared_ptr<RosterCell> create() { return std::make_shared<RosterCell>(); }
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
