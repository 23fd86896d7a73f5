#pragma once
// One day of the course calendar: the day number (or the holiday in orange) over the green
// marker of a chosen course day. The lunar day name stays in the model and is not shown.
// Filler days show nothing.

#include <memory>

#include "Classes/SchoolClass/CalendarDayModel.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

class CalendarDayCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cellcell";

    explicit CalendarDayCell(const gfx::Rect& frame = {});
    static std::shared_ptr<CalendarDayCell> create(const gfx::Rect& frame = {});
    std::string className() const override { return "CalendarDayCell"; }

    void setModel(const std::shared_ptr<CalendarDayModel>& model);
    const std::shared_ptr<CalendarDayModel>& model() const { return model_; }

    std::shared_ptr<ui::Label> dayLabel() const { return dayLabel_; }
    std::shared_ptr<ui::ImageView> imgview() const { return imgview_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<CalendarDayModel> model_;
    std::shared_ptr<ui::ImageView> imgview_;
    std::shared_ptr<ui::Label> dayLabel_;
};
