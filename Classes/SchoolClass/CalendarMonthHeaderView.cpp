/*
 * A month header with a centred title label and seven weekday labels. The labels are created at
 * positions for a 320-point design width and spread proportionally on each layout pass.
 */
#include "Classes/SchoolClass/CalendarMonthHeaderView.h"

#include <algorithm>

#include "Platform/Graphics/Font.h"

CalendarMonthHeaderView::CalendarMonthHeaderView(const gfx::Rect& frame) : ui::CollectionReusableView(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);

    masterLabel_ = ui::Label::create({{10, 10}, {300, 30}});
    masterLabel_->setBackgroundColor(gfx::Color::clear());
    masterLabel_->setTextAlignment(ui::TextAlignment::Center);
    masterLabel_->setFont(gfx::Font::named("HelveticaNeue", 17));
    addSubview(masterLabel_);

    const char* names[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int k = 0; k < 7; ++k) {
        // Columns step by 45 points from 5, so label k spans 5+45k to 45+45k; the last (k = 6)
        // ends at 315, inside 320.
        auto label = ui::Label::create({{5.0 + 45.0 * k, 45}, {40, 20}});
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(gfx::Font::named("HelveticaNeue-Light", 15));
        label->setText(names[k]);
        addSubview(label);
        dayLabels_.push_back(label);
    }
}

// The labels are placed for a 320-point header; a wider header spreads them so that each
// weekday stays over its column of days.
void CalendarMonthHeaderView::layoutSubviews() {
    ui::CollectionReusableView::layoutSubviews();
    // A zero width, as before the first layout pass, keeps the design positions instead of
    // collapsing every label to x = 0. A 375-point header gives scale 1.171875 and puts the last
    // label at about 322.
    const double scale = bounds().width() > 0 ? bounds().width() / kDesignWidth : 1;
    masterLabel_->setFrame({{10 * scale, 10}, {300 * scale, 30}});
    for (size_t k = 0; k < dayLabels_.size(); ++k)
        dayLabels_[k]->setFrame({{(5.0 + 45.0 * double(k)) * scale, 45}, {40 * scale, 20}});
}

std::shared_ptr<CalendarMonthHeaderView> CalendarMonthHeaderView::create(const gfx::Rect& frame) {
    return std::make_shared<CalendarMonthHeaderView>(frame);
}

void CalendarMonthHeaderView::updateWithDayNames(const std::vector<std::string>& dayNames) {
    // Only as many labels as both lists cover are rewritten, so a shorter list leaves the later
    // weekdays unchanged and extra names are dropped.
    const size_t count = std::min(dayNames.size(), dayLabels_.size());
    for (size_t i = 0; i < count; ++i) dayLabels_[i]->setText(dayNames[i]);
}
