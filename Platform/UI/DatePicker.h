#pragma once
// The date wheels: year, month and day (date mode), or hours and minutes. The date stays
// between the minimum and the maximum; a finger turning the wheels (a drag, or a tap on a
// value above or below the middle) sends value-changed.

#include <optional>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Wheels.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

class DatePicker : public Control, public Wheels {
public:
    explicit DatePicker(const gfx::Rect& frame = {});
    static std::shared_ptr<DatePicker> create(const gfx::Rect& frame = {}) { return std::make_shared<DatePicker>(frame); }
    std::string className() const override { return "DatePicker"; }

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode m) { mode_ = m; setNeedsLayout(); }
    const std::string& locale() const { return locale_; }
    void setLocale(const std::string& l) { locale_ = l; setNeedsLayout(); }

    fnd::Date date() const { return date_; }
    // In code: kept within the limits, no event.
    void setDate(fnd::Date d, bool animated = false);
    std::optional<fnd::Date> minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<fnd::Date> d);
    std::optional<fnd::Date> maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<fnd::Date> d);

    // A finger turning the wheels to a date: kept within the limits, then value-changed.
    void turnToDate(fnd::Date d);

    // The wheels from the left: year, month, day, hour, minute as the mode shows them. Each
    // stops at its first and last value (the day at the month's last day).
    int wheelAt(gfx::Point inView) override;
    double wheelRowHeight(int) override { return kRowHeight; }
    bool turnWheel(int wheel, int rows) override;
    bool handleTap(gfx::Point p) override;

    void layoutSubviews() override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

private:
    static constexpr double kRowHeight = 36;
    enum class Field { Year, Month, Day, Hour, Minute };
    std::vector<Field> fields() const;
    double wheelWidth() const;
    fnd::Date clamped(fnd::Date d) const;
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    std::string locale_ = "zh-Hans";
    fnd::Date date_;
    std::optional<fnd::Date> minimum_, maximum_;
    std::vector<std::shared_ptr<Label>> labels_;
};

}  // namespace ui
