#include "Platform/UI/DatePicker.h"

#include <cstdio>

#include "Platform/Graphics/DrawingContext.h"

namespace ui {

DatePicker::DatePicker(const gfx::Rect& frame)
    : Control(frame.isEmpty() ? gfx::Rect{frame.origin, {320, 216}} : frame), date_(fnd::Date::now()) {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
}

fnd::Date DatePicker::clamped(fnd::Date d) const {
    if (minimum_ && d < *minimum_) d = *minimum_;
    if (maximum_ && d > *maximum_) d = *maximum_;
    return d;
}

void DatePicker::setDate(fnd::Date d, bool) {
    date_ = clamped(d);
    setNeedsLayout();
}

void DatePicker::setMinimumDate(std::optional<fnd::Date> d) {
    minimum_ = d;
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<fnd::Date> d) {
    maximum_ = d;
    setDate(date_);
}

void DatePicker::turnToDate(fnd::Date d) {
    auto keep = shared_from_this();
    setDate(d);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

void DatePicker::layoutSubviews() {
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    fnd::Calendar calendar;
    double w = bounds().width(), mid = bounds().height() / 2, h = 36;
    // the shown value of each column and its neighbours on the wheel
    std::vector<std::vector<std::string>> columns;
    auto wheel = [&](int value, int lo, int hi, const char* format) {
        std::vector<std::string> texts;
        for (int v = value - 2; v <= value + 2; ++v) {
            char buf[32] = "";
            if (v >= lo && v <= hi) std::snprintf(buf, sizeof buf, format, v);
            texts.push_back(buf);
        }
        columns.push_back(texts);
    };
    fnd::DateComponents c = calendar.components(date_);
    if (mode_ == DatePickerMode::Date || mode_ == DatePickerMode::DateAndTime) {
        wheel(c.year, 1, 9999, "%d年");
        wheel(c.month, 1, 12, "%d月");
        wheel(c.day, 1, calendar.numberOfDaysInMonth(date_), "%d日");
    }
    if (mode_ != DatePickerMode::Date) {
        wheel(c.hour, 0, 23, "%02d");
        wheel(c.minute, 0, 59, "%02d");
    }
    double colWidth = (w - 20) / double(columns.size());
    for (size_t col = 0; col < columns.size(); ++col)
        for (size_t i = 0; i < columns[col].size(); ++i) {
            int away = std::abs(int(i) - 2);
            auto label = Label::create({10 + colWidth * col, mid - h / 2 + (int(i) - 2) * h, colWidth, h});
            label->setText(columns[col][i]);
            label->setTextAlignment(TextAlignment::Center);
            label->setFont(gfx::Font::system(away == 0 ? 21 : 18));
            label->setTextColor(away == 0 ? gfx::Color::black() : gfx::Color::white(0.3 + 0.25 * away));
            label->setUserInteractionEnabled(false);
            addSubview(label);
            labels_.push_back(label);
        }
}

void DatePicker::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    double mid = rect.midY();
    context.setFillColor(gfx::Color::rgb255(200, 199, 204));
    context.fillRect({rect.x(), mid - 18, rect.width(), 0.5});
    context.fillRect({rect.x(), mid + 18, rect.width(), 0.5});
}

}  // namespace ui
