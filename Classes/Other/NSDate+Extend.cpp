/*
 * Date tests and span arithmetic built on the current calendar from NSDate_WQCalendarLogic. The
 * today and yesterday tests reduce the date to its day through the "yyyy-MM-dd" round trip, then
 * compare year, month and day with now. dateComponents splits a span into the requested units from
 * the largest down. Each unit starts where the previous whole unit left off, and hours, minutes
 * and seconds come from the seconds left over.
 */
#include "Classes/Other/NSDate+Extend.h"

#include <cmath>
#include <cstdio>

#include "Classes/Other/NSDate+WQCalendarLogic.h"

namespace NSDate_Extend {

std::string timestamp(fnd::Date date)
{
    char text[64];
    // "%.0f" rounds rather than truncates, so 1.6 seconds gives "2".
    std::snprintf(text, sizeof text, "%.0f", date.timeIntervalSince1970());
    return text;
}

fnd::DateComponents components(fnd::Date date)
{
    auto fields = NSDate_WQCalendarLogic::currentCalendar().components(date);
    // Weekday is cleared so only year to second are set.
    fields.weekday = 0;
    return fields;
}

bool isThisYear(fnd::Date date)
{
    auto calendar = NSDate_WQCalendarLogic::currentCalendar();
    return calendar.components(date).year == calendar.components(fnd::Date::now()).year;
}

fnd::Date ymdDate(fnd::Date date)
{
    using namespace NSDate_WQCalendarLogic;
    // If the day text does not parse back, the calendar's start of day is used, so a date is
    // always returned.
    return dateFromString(stringFromDate(date)).value_or(currentCalendar().startOfDay(date));
}

bool calWithValue(fnd::Date date, int64_t offset)
{
    auto calendar = NSDate_WQCalendarLogic::currentCalendar();
    auto day = calendar.components(ymdDate(date));
    auto today = calendar.components(fnd::Date::now());
    // With offset 1 and today the 2nd, day 1 plus 1 gives 2, a match. The 31st of the previous
    // month fails the month test.
    return day.year == today.year && day.month == today.month && day.day + offset == today.day;
}

bool isToday(fnd::Date date)
{
    return calWithValue(date, 0);
}

bool isYesToday(fnd::Date date)
{
    return calWithValue(date, 1);
}

namespace {

// The most whole steps from `from` that do not pass `to` (counted toward `to`).
template <typename Step>
int wholeSteps(fnd::Date from, fnd::Date to, int estimate, Step step)
{
    // The direction decides which way "passes" points, so a backward span counts as a negative
    // number of steps.
    bool forward = to >= from;
    auto passes = [&](int n) { return forward ? step(from, n) > to : step(from, n) < to; };
    // The first loop steps back toward 0 while the estimate overshoots. The second loop steps on
    // while one more step still does not pass. For example, from the 15th of one month to the 10th
    // of the next, the estimate of 1 passes, so n becomes 0, and 1 still passes, so 0 is the
    // result.
    int n = estimate;
    while (n != 0 && passes(n)) n += forward ? -1 : 1;
    while (!passes(n + (forward ? 1 : -1))) n += forward ? 1 : -1;
    return n;
}

}  // namespace

fnd::DateComponents dateComponents(unsigned units, fnd::Date from, fnd::Date to)
{
    auto calendar = NSDate_WQCalendarLogic::currentCalendar();
    auto addMonths = [&](fnd::Date d, int n) { return calendar.addingMonths(d, n); };
    fnd::DateComponents result;
    fnd::Date cursor = from;
    auto start = calendar.components(from), end = calendar.components(to);
    // This is only a field difference, one too high when the day of month in `to` is earlier;
    // wholeSteps corrects it.
    int monthEstimate = (end.year - start.year) * 12 + (end.month - start.month);
    if (units & Year) {
        // Years are searched as multiples of 12 months, and the months they use are taken off the
        // month estimate.
        result.year = wholeSteps(cursor, to, monthEstimate / 12,
                                 [&](fnd::Date d, int n) { return addMonths(d, n * 12); });
        cursor = addMonths(cursor, result.year * 12);
        monthEstimate -= result.year * 12;
    }
    if (units & Month) {
        result.month = wholeSteps(cursor, to, monthEstimate, addMonths);
        cursor = addMonths(cursor, result.month);
    }
    if (units & Day) {
        // The cursor moves by exactly the whole days counted, so the remainder below is under a
        // day.
        result.day = static_cast<int>(calendar.daysBetween(cursor, to));
        cursor = calendar.addingDays(cursor, result.day);
    }
    double rest = to.timeIntervalSince(cursor);
    auto take = [&rest](double unitSeconds) {
        // trunc keeps the sign: -3725 seconds gives -1 hour, -2 minutes and -5 seconds.
        double whole = std::trunc(rest / unitSeconds);
        rest -= whole * unitSeconds;
        return static_cast<int>(whole);
    };
    // A unit left out of the mask leaves its seconds for the next one: without Hour, 3725 seconds
    // give 62 minutes and 5 seconds.
    if (units & Hour) result.hour = take(3600);
    if (units & Minute) result.minute = take(60);
    if (units & Second) result.second = take(1);
    return result;
}

}  // namespace NSDate_Extend
