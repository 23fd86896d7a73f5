#pragma once
// Month and day arithmetic of the calendars: month lengths, first and last days, moving by
// months and days, year-month-day-weekday fields, the "yyyy-MM-dd" text form, days between
// two dates and the weekday names "周日" to "周六". Each call builds its own calendar or
// formatter: the user's current calendar (Gregorian, device time zone, device first weekday)
// unless a routine says otherwise.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"

namespace NSDate_WQCalendarLogic {

// The user's current calendar.
fnd::Calendar currentCalendar();
// The device's first weekday, 1 (Sunday) to 7 (Saturday); Sunday, as in zh_CN, until set.
int deviceFirstWeekday();
void setDeviceFirstWeekday(int weekday);  // other values are ignored

uint64_t numberOfDaysInCurrentMonth(fnd::Date date);
// 1 to 7 within the week, 1 being the device's first weekday.
uint64_t weeklyOrdinality(fnd::Date date);
uint64_t numberOfWeeksInCurrentMonth(fnd::Date date);
fnd::Date firstDayOfCurrentMonth(fnd::Date date);  // 00:00 of the 1st
fnd::Date lastDayOfCurrentMonth(fnd::Date date);   // 00:00 of the last day
fnd::Date dayInThePreviousMonth(fnd::Date date);
fnd::Date dayInTheFollowingMonth(fnd::Date date);
// By calendar months (a day past the target month's end becomes its last day) or days; the
// time of day is kept.
fnd::Date dayInTheFollowingMonth(fnd::Date date, int32_t months);
fnd::Date dayInTheFollowingDay(fnd::Date date, int32_t days);
fnd::DateComponents YMDComponents(fnd::Date date);

// 00:00 of the day a "yyyy-MM-dd" text names; nothing when the text does not match.
std::optional<fnd::Date> dateFromString(std::string_view text);
std::string stringFromDate(fnd::Date date);

// 1 (Sunday) to 7 (Saturday).
int32_t getWeekIntValueWithDate(fnd::Date date);
// "今天", "明天", "后天" (same Chinese-calendar month as now) or the weekday name.
std::string compareIfTodayWithDate(fnd::Date date);

// Whole Gregorian days from `first` to `second`, truncated toward zero.
int32_t getDayNumbertoDay(fnd::Date first, fnd::Date second);
// "周日" for 1 to "周六" for 7; nothing for any other number.
std::optional<std::string> getWeekStringFromInteger(int32_t weekday);

}  // namespace NSDate_WQCalendarLogic
