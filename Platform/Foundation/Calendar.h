#pragma once
// Calendar arithmetic on ICU: the Gregorian calendar (and the Chinese one, for lunar dates)
// in the process's time zone unless another is named. Weekday 1 is Sunday, 7 Saturday,
// whatever the first weekday of the calendar.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"

namespace fnd {

struct DateComponents {
    int year = 0;   // Chinese calendar: ICU's extended (cycle-counted) year
    int month = 0;  // 1-12 (Chinese calendar: the lunar month)
    int day = 0;
    int weekday = 0;  // 1 = Sunday ... 7 = Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool isLeapMonth = false;  // Chinese calendar only
    bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
    enum class Kind { Gregorian, Chinese };

    // Gregorian, default time zone, weeks starting on Sunday.
    Calendar() = default;
    explicit Calendar(Kind kind, std::string timeZone = "", int firstWeekday = 1);

    DateComponents components(Date date) const;
    // The instant of a wall-clock time; nullopt when a field is out of range (month 13, 30 February).
    std::optional<Date> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) const;

    // Moves by calendar days (wall-clock time kept across DST changes).
    Date addingDays(Date date, int days) const;
    // Moves by months; a day past the target month's end becomes its last day (31 Jan + 1 -> 28/29 Feb).
    Date addingMonths(Date date, int months) const;
    Date startOfDay(Date date) const;
    Date firstDayOfMonth(Date date) const;  // 00:00 of the 1st
    int numberOfDaysInMonth(Date date) const;
    // Whole days from `from` to `to`, truncated toward zero (negative when `to` is earlier).
    int64_t daysBetween(Date from, Date to) const;
    // Position 1-7 of the day in its week, counted from firstWeekday().
    int weeklyOrdinality(Date date) const;

    int firstWeekday() const { return firstWeekday_; }
    Kind kind() const { return kind_; }

private:
    Kind kind_ = Kind::Gregorian;
    std::string timeZone_;  // empty: the process's default zone at the time of each call
    int firstWeekday_ = 1;
};

}  // namespace fnd
