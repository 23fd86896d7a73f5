#pragma once
// A timestamp and tests for today and yesterday on dates, in the user's current calendar.

#include <cstdint>
#include <string>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"

namespace NSDate_Extend {

// Seconds since 1970-01-01 00:00:00 UTC, rounded to whole seconds ("%.0f").
std::string timestamp(fnd::Date date);
// Year, month, day, hour, minute and second.
fnd::DateComponents components(fnd::Date date);
bool isThisYear(fnd::Date date);
// 00:00 of the date's day (through its "yyyy-MM-dd" text).
fnd::Date ymdDate(fnd::Date date);
// True when the date's day lies in today's year and month and its day number plus `offset`
// is today's: 0 today, 1 yesterday (only within the same month).
bool calWithValue(fnd::Date date, int64_t offset);
bool isToday(fnd::Date date);
bool isYesToday(fnd::Date date);

enum CalendarUnit : unsigned {
    Year = 1u << 0,
    Month = 1u << 1,
    Day = 1u << 2,
    Hour = 1u << 3,
    Minute = 1u << 4,
    Second = 1u << 5,
};
// The difference from `from` to `to` in the units of `units` (a mask of CalendarUnit), each
// larger unit taken whole first; fields outside the mask stay 0.
fnd::DateComponents dateComponents(unsigned units, fnd::Date from, fnd::Date to);

}  // namespace NSDate_Extend
