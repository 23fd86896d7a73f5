/*
 * Draws one day of the course calendar. The constructor adds a hidden marker image and a centred
 * day label. layoutSubviews sizes both from the cell's width, and setModel decides what each shows
 * from the record's style and holiday.
 */
#include "Classes/SchoolClass/CalendarDayCell.h"

#include <algorithm>

#include "Platform/Foundation/Text.h"
#include "Platform/Graphics/Font.h"

namespace {
constexpr double kMarkerTop = 15;
const gfx::Color kHolidayColor = gfx::Color::orange();
}  // namespace

CalendarDayCell::CalendarDayCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    imgview_ = ui::ImageView::create(gfx::Image::named("nav"));
    imgview_->setHidden(true);
    contentView()->addSubview(imgview_);

    dayLabel_ = ui::Label::create();
    dayLabel_->setTextAlignment(ui::TextAlignment::Center);
    dayLabel_->setFont(gfx::Font::system(14));
    dayLabel_->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(dayLabel_);
}

std::shared_ptr<CalendarDayCell> CalendarDayCell::create(const gfx::Rect& frame) {
    return std::make_shared<CalendarDayCell>(frame);
}

void CalendarDayCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const double width = bounds().width();
    // The marker is a square 10 points narrower than the cell, 5 in from each side and 15 down; a
    // 50-wide cell gives a 40 by 40 marker at (5, 15). max keeps the side at 0 for cells under 10
    // wide.
    const double side = std::max(0.0, width - 10);
    imgview_->setFrame({{5, kMarkerTop}, {side, side}});
    dayLabel_->setFrame({{0, kMarkerTop}, {width, side}});
}

void CalendarDayCell::setModel(const std::shared_ptr<CalendarDayModel>& model) {
    model_ = model;
    // A null record is handled like a filler, with both views hidden.
    if (!model || model->style == CalendarDayModel::Filler) {
        dayLabel_->setHidden(true);
        imgview_->setHidden(true);
        return;
    }
    // A selected day shows its number even when it has a holiday. Every other style shows the
    // holiday name in orange in place of the number.
    const bool showsHoliday = !model->holiday.empty() && model->style != CalendarDayModel::Selected;
    dayLabel_->setHidden(false);
    dayLabel_->setText(showsHoliday ? model->holiday : fnd::text::numberText(int64_t(model->day)));
    dayLabel_->setTextColor(showsHoliday ? kHolidayColor : gfx::Color::black());
    // A selected day is marked like a chosen one.
    imgview_->setHidden(model->style != CalendarDayModel::Chosen && model->style != CalendarDayModel::Selected);
}
