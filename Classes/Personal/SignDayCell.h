#pragma once
// A day of the sign-in calendar: the day number in black, or in white on the orange square
// when the day has a sign-in; "今天" on the square for today; nothing for a filler.

#include <memory>

#include "Classes/Personal/DayModel.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

class SignDayCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SIGNDAYCELL";

    explicit SignDayCell(const gfx::Rect& frame = {});
    static std::shared_ptr<SignDayCell> create() { return std::make_shared<SignDayCell>(); }
    std::string className() const override { return "SignDayCell"; }

    // Sets every part of the cell for the day.
    void setModel(const DayModel& model);

    std::shared_ptr<ui::ImageView> dayImgView() const { return dayImgView_; }
    std::shared_ptr<ui::Label> day_lab() const { return day_lab_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::ImageView> dayImgView_;
    std::shared_ptr<ui::Label> day_lab_;
};
