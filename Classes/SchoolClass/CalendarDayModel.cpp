/*
 * Plain day records of the course calendar. Each is built from year, month and day, and can be
 * turned into a chrono date, a zero-padded text or a relative day name. Records are compared by
 * those three fields alone.
 */
#include "Classes/SchoolClass/CalendarDayModel.h"

#include <cstdio>

#include "Classes/Other/NSDate+WQCalendarLogic.h"

std::shared_ptr<CalendarDayModel> CalendarDayModel::calendarDayWithYear(uint64_t year, uint64_t month, uint64_t day)
{
    // week, style and both names keep their defaults: 0, Filler and empty.
    auto record = std::make_shared<CalendarDayModel>();
    record->year = year;
    record->month = month;
    record->day = day;
    return record;
}

std::chrono::year_month_day CalendarDayModel::date() const
{
    // The fields are narrowed and combined without checking that the day exists.
    return std::chrono::year{int(year)} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)};
}

std::string CalendarDayModel::toString() const
{
    char text[32];
    // Numbers are padded to at least four and two digits, so month 3 and day 5 print as 03 and 05.
    std::snprintf(text, sizeof text, "%04llu-%02llu-%02llu", static_cast<unsigned long long>(year),
                  static_cast<unsigned long long>(month), static_cast<unsigned long long>(day));
    return text;
}

std::string CalendarDayModel::getWeek() const
{
    auto start = NSDate_WQCalendarLogic::currentCalendar().date(int(year), int(month), int(day));
    return start ? NSDate_WQCalendarLogic::compareIfTodayWithDate(*start) : std::string();
}

bool CalendarDayModel::isEqualTo(const CalendarDayModel& other) const
{
    // Style, week and names are ignored, so two separate records of the same day compare equal.
    return year == other.year && month == other.month && day == other.day;
}
