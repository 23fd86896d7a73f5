#pragma once

#include "Classes/SchoolClass/CalendarDayModel.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Builds the course calendar's data: for a period given by its start date and a number of
// days, one list per month from the start month to the end month, each laid out in whole
// weeks starting on Sunday, with styles, lunar day names and holidays.
class CalendarLogic {
public:
    using Date = std::chrono::year_month_day;
    using CalendarMonth = std::vector<std::shared_ptr<CalendarDayModel>>;

    Date today{};   // start of the period of the last grid
    Date before{};  // end of that period (start plus the number of days); not a course day
    std::shared_ptr<CalendarDayModel> selectcalendarDay;

    // No start date means today; selectDate takes no part in the grid.
    std::vector<CalendarMonth> reloadCalendarView(std::optional<Date> startDate, std::optional<Date> selectDate,
                                                  int32_t needDays);

    void calculateDaysInPreviousMonthWithDate(Date dateInMonth, CalendarMonth& array);
    void calculateDaysInCurrentMonthWithDate(Date dateInMonth, CalendarMonth& array);
    void calculateDaysInFollowingMonthWithDate(Date dateInMonth, CalendarMonth& array);

    void changStyle(CalendarDayModel& record) const;        // style and solar holiday
    static void LunarForSolarYear(CalendarDayModel& record); // lunar day name and festival

    // "正-初一", "闰六-初一", ...; empty for a date outside the lunar year table (or no date).
    static std::string LunarForSolarYear(int32_t year, int32_t month, int32_t day);

    void selectLogic(const std::shared_ptr<CalendarDayModel>& record);

    static Date localToday();
};
