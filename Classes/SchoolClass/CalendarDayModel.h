#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// One day of the course calendar's month grid. Records are shared: the grid and the
// screen's list of chosen days hold the same records and compare them by identity.
class CalendarDayModel {
public:
    enum Style : int64_t {
        Filler = 0,     // a day of the previous or next month completing a week row
        Ordinary = 1,
        Chosen = 2,     // a course day
        Weekend = 3,    // a Saturday or Sunday inside the course period, not chosen
        Selected = 4,
    };

    uint64_t year = 0, month = 0, day = 0;
    uint64_t week = 0;            // 1 (Sunday) to 7 (Saturday); 0 for filler days
    int64_t style = Filler;
    std::string Chinese_calendar; // lunar day name, "初一" to "三十"
    std::string holiday;          // solar holiday or lunar festival shown instead of the number

    static std::shared_ptr<CalendarDayModel> calendarDayWithYear(uint64_t year, uint64_t month, uint64_t day);

    std::chrono::year_month_day date() const;
    std::string toString() const;  // "yyyy-MM-dd"
    // "今天", "明天", "后天" or the weekday name of the record's day.
    std::string getWeek() const;
    bool isEqualTo(const CalendarDayModel& other) const;
};
