/*
 * Calendar helpers that each build a fresh Gregorian calendar from a process-wide first-weekday
 * setting. The file also covers the "yyyy-MM-dd" text form, plus Chinese-calendar weekday numbers
 * and near-day labels. The only shared state is that setting, held atomically. Every other routine
 * keeps nothing between calls, so a changed first weekday takes effect on the next call.
 */
#include "Classes/Other/NSDate+WQCalendarLogic.h"

#include <atomic>

#include "Platform/Foundation/DateFormatter.h"

namespace NSDate_WQCalendarLogic {
namespace {

// 1 means Sunday. It is read by currentCalendar on every call and may be set from any thread.
std::atomic<int> firstWeekdaySetting{1};

constexpr const char* kDayFormat = "yyyy-MM-dd";

}  // namespace

int deviceFirstWeekday()
{
    return firstWeekdaySetting.load();
}

void setDeviceFirstWeekday(int weekday)
{
    // Dropping other values keeps the stored setting within 1 to 7.
    if (weekday >= 1 && weekday <= 7) firstWeekdaySetting.store(weekday);
}

fnd::Calendar currentCalendar()
{
    return fnd::Calendar(fnd::Calendar::Kind::Gregorian, "", deviceFirstWeekday());
}

uint64_t numberOfDaysInCurrentMonth(fnd::Date date)
{
    return static_cast<uint64_t>(currentCalendar().numberOfDaysInMonth(date));
}

uint64_t weeklyOrdinality(fnd::Date date)
{
    return static_cast<uint64_t>(currentCalendar().weeklyOrdinality(date));
}

uint64_t numberOfWeeksInCurrentMonth(fnd::Date date)
{
    uint64_t firstWeekday = weeklyOrdinality(firstDayOfCurrentMonth(date));
    uint64_t days = numberOfDaysInCurrentMonth(date);
    // Days before the 1st plus the month's days, rounded up to whole weeks. A 31-day month
    // starting at ordinality 7 gives (6 + 31 + 6) / 7 = 6 weeks, and a 28-day month starting at 1
    // gives 34 / 7 = 4.
    return (firstWeekday - 1 + days + 6) / 7;
}

fnd::Date firstDayOfCurrentMonth(fnd::Date date)
{
    return currentCalendar().firstDayOfMonth(date);
}

fnd::Date lastDayOfCurrentMonth(fnd::Date date)
{
    auto calendar = currentCalendar();
    auto fields = calendar.components(date);
    // The last day's number gives its date at 00:00. If the calendar cannot build that date, the
    // start of the given day is returned.
    auto last = calendar.date(fields.year, fields.month, calendar.numberOfDaysInMonth(date));
    return last ? *last : calendar.startOfDay(date);
}

fnd::Date dayInThePreviousMonth(fnd::Date date)
{
    // Both wrappers go through the months overload, so the end-of-month rule applies: a 31st moved
    // into a 30-day month lands on the 30th.
    return dayInTheFollowingMonth(date, -1);
}

fnd::Date dayInTheFollowingMonth(fnd::Date date)
{
    return dayInTheFollowingMonth(date, 1);
}

fnd::Date dayInTheFollowingMonth(fnd::Date date, int32_t months)
{
    return currentCalendar().addingMonths(date, months);
}

fnd::Date dayInTheFollowingDay(fnd::Date date, int32_t days)
{
    return currentCalendar().addingDays(date, days);
}

fnd::DateComponents YMDComponents(fnd::Date date)
{
    auto all = currentCalendar().components(date);
    // Only these four fields are copied; the rest stay as a default-constructed DateComponents has
    // them.
    fnd::DateComponents ymd;
    ymd.year = all.year;
    ymd.month = all.month;
    ymd.day = all.day;
    ymd.weekday = all.weekday;
    return ymd;
}

std::optional<fnd::Date> dateFromString(std::string_view text)
{
    // The same pattern serves both directions, which lets ymdDate in NSDate_Extend round-trip a
    // date to its day.
    return fnd::DateFormatter(kDayFormat).date(text);
}

std::string stringFromDate(fnd::Date date)
{
    return fnd::DateFormatter(kDayFormat).string(date);
}

int32_t getWeekIntValueWithDate(fnd::Date date)
{
    // The weekday comes from a Chinese-calendar instance, not from currentCalendar.
    return fnd::Calendar(fnd::Calendar::Kind::Chinese).components(date).weekday;
}

std::string compareIfTodayWithDate(fnd::Date date)
{
    fnd::Calendar chinese(fnd::Calendar::Kind::Chinese);
    auto now = chinese.components(fnd::Date::now());
    auto day = chinese.components(date);
    // A leap month and the ordinary month of the same number are different months.
    if (day.year == now.year && day.month == now.month && day.isLeapMonth == now.isLeapMonth) {
        // Only today and the next two days within the same lunar month get a word. On day 29, day
        // 1 of the next month gets its weekday name instead, as do past days.
        if (day.day == now.day) return "今天";
        if (day.day == now.day + 1) return "明天";
        if (day.day == now.day + 2) return "后天";
    }
    // An out-of-range weekday gives an empty result.
    return getWeekStringFromInteger(getWeekIntValueWithDate(date)).value_or("");
}

int32_t getDayNumbertoDay(fnd::Date first, fnd::Date second)
{
    // This uses a default-constructed fnd::Calendar rather than currentCalendar.
    return static_cast<int32_t>(fnd::Calendar().daysBetween(first, second));
}

std::optional<std::string> getWeekStringFromInteger(int32_t weekday)
{
    static const char* const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // The range check keeps weekday - 1 within the seven names.
    if (weekday < 1 || weekday > 7) return std::nullopt;
    return names[weekday - 1];
}

}  // namespace NSDate_WQCalendarLogic
