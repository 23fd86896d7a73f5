/*
 * Keeps one clamped date and shows it as a row of wheels whose columns come from the mode.
 * fields() picks the columns, wheelAt() and handleTap() turn a point into a wheel and a row count,
 * and turnWheel() moves one calendar component. turnToDate() then stores the result and sends
 * value-changed. Every change goes through setDate(), which clamps to the limits and asks for
 * layout. layoutSubviews() then rebuilds five labels per wheel around the middle row, which draw()
 * frames with two lines.
 */
#include "Platform/UI/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Graphics/DrawingContext.h"

namespace ui {

DatePicker::DatePicker(const gfx::Rect& frame)
    : Control(frame.isEmpty() ? gfx::Rect{frame.origin, {320, 216}} : frame), date_(fnd::Date::now()) {
    setBackgroundColor(gfx::Color::whiteColor());
    setClipsToBounds(true);
}

fnd::Date DatePicker::clamped(fnd::Date d) const {
    // The minimum is applied first, so if it lies after the maximum, the maximum wins.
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
    // Re-clamps the current date to the new limit without sending an event.
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<fnd::Date> d) {
    maximum_ = d;
    setDate(date_);
}

void DatePicker::turnToDate(fnd::Date d) {
    // A value-changed action may release this picker, so the reference keeps it alive until the
    // actions return.
    auto keep = shared_from_this();
    setDate(d);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
}

std::vector<DatePicker::Field> DatePicker::fields() const {
    std::vector<Field> list;
    // Date and DateAndTime show year, month and day. Every mode but Date adds hour and minute, so
    // Time and CountDownTimer show only those two.
    if (mode_ == DatePickerMode::Date || mode_ == DatePickerMode::DateAndTime)
        list = {Field::Year, Field::Month, Field::Day};
    if (mode_ != DatePickerMode::Date) {
        list.push_back(Field::Hour);
        list.push_back(Field::Minute);
    }
    return list;
}

double DatePicker::wheelWidth() const { return (bounds().width() - 20) / double(fields().size()); }

int DatePicker::wheelAt(gfx::Point p) {
    if (p.x < 10 || p.y < 0 || p.y >= bounds().height()) return -1;
    // With 60-point wheels (320 wide, 10-point margins, five wheels), x = 130 gives floor(120 /
    // 60) = 2, the day wheel in date-and-time mode.
    int wheel = int(std::floor((p.x - 10) / wheelWidth()));
    return wheel < int(fields().size()) ? wheel : -1;
}

bool DatePicker::turnWheel(int wheel, int rows) {
    auto list = fields();
    if (wheel < 0 || wheel >= int(list.size()) || rows == 0) return false;
    fnd::Calendar calendar;
    fnd::DateComponents c = calendar.components(date_);
    switch (list[size_t(wheel)]) {
    case Field::Year: c.year = std::clamp(c.year + rows, 1, 9999); break;
    case Field::Month: c.month = std::clamp(c.month + rows, 1, 12); break;
    // The day is limited by the current month's length. The target month's length is applied
    // below.
    case Field::Day: c.day = std::clamp(c.day + rows, 1, calendar.numberOfDaysInMonth(date_)); break;
    case Field::Hour: c.hour = std::clamp(c.hour + rows, 0, 23); break;
    case Field::Minute: c.minute = std::clamp(c.minute + rows, 0, 59); break;
    }
    // A day past the end of the month turned to becomes its last day (31 March -> 30 April).
    auto first = calendar.date(c.year, c.month, 1, c.hour, c.minute, c.second);
    if (!first) return false;
    c.day = std::min(c.day, calendar.numberOfDaysInMonth(*first));
    auto turned = calendar.date(c.year, c.month, c.day, c.hour, c.minute, c.second);
    // No event is sent when the date cannot be built, or when the limits hold the date where it
    // already is.
    if (!turned || clamped(*turned) == date_) return false;
    turnToDate(*turned);
    return true;
}

bool DatePicker::handleTap(gfx::Point p) {
    int wheel = wheelAt(p);
    if (wheel < 0) return false;
    // Rows are counted from the top edge of the middle row. With height 216 that edge is at 90, so
    // y = 100 gives 0 (no turn), y = 130 gives 1 and y = 60 gives -1. A tap that turns nothing
    // still answers true because it hit a wheel.
    int rows = int(std::floor((p.y - (bounds().height() / 2 - kRowHeight / 2)) / kRowHeight));
    turnWheel(wheel, rows);
    return true;
}

void DatePicker::layoutSubviews() {
    // Labels are rebuilt from scratch on each layout, so the old ones are removed first.
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    fnd::Calendar calendar;
    double mid = bounds().height() / 2, h = kRowHeight;
    // the shown value of each column and its neighbours on the wheel
    std::vector<std::vector<std::string>> columns;
    auto wheel = [&](int value, int lo, int hi, const char* format) {
        std::vector<std::string> texts;
        for (int v = value - 2; v <= value + 2; ++v) {
            char buf[32] = "";
            // Values outside the wheel's range leave an empty string, so the year 1 shows blanks
            // above it.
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
    double colWidth = wheelWidth();
    for (size_t col = 0; col < columns.size(); ++col)
        for (size_t i = 0; i < columns[col].size(); ++i) {
            int away = std::abs(int(i) - 2);
            auto label = Label::create({10 + colWidth * col, mid - h / 2 + (int(i) - 2) * h, colWidth, h});
            label->setText(columns[col][i]);
            label->setTextAlignment(TextAlignment::Center);
            label->setFont(gfx::Font::system(away == 0 ? 21 : 18));
            // Neighbours fade with distance: grey 0.55 one row away and 0.8 two rows away.
            label->setTextColor(away == 0 ? gfx::Color::black() : gfx::Color::white(0.3 + 0.25 * away));
            label->setUserInteractionEnabled(false);
            addSubview(label);
            labels_.push_back(label);
        }
}

void DatePicker::draw(gfx::DrawingContext& context, const gfx::Rect& rect) {
    double mid = rect.midY();
    context.setFillColor(gfx::Color::rgb255(200, 199, 204));
    context.fillRect({rect.x(), mid - kRowHeight / 2, rect.width(), 0.5});
    context.fillRect({rect.x(), mid + kRowHeight / 2, rect.width(), 0.5});
}

}  // namespace ui
