/*
 * Builds a day cell from a year, month and day, turns it into a date through the current calendar,
 * and compares two cells by those three numbers only, ignoring week, style and sign-in fields.
 */
#include "Classes/Personal/DayModel.h"

#include "Classes/Other/NSDate+WQCalendarLogic.h"

DayModel DayModel::calendarDayWithYear(uint64_t year, uint64_t month, uint64_t day) {
    DayModel model;
    model.year = year;
    model.month = month;
    model.day = day;
    return model;
}

fnd::Date DayModel::date() const {
    const auto date = NSDate_WQCalendarLogic::currentCalendar().date(int(year), int(month), int(day));
    return date.value_or(fnd::Date());
}

bool DayModel::isEqualTo(const DayModel& other) const {
    return year == other.year && month == other.month && day == other.day;
}
