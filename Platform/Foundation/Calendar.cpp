/*
 * Each method builds a fresh ICU calendar through makeCalendar from the stored kind, zone name and
 * first weekday. It then loads an instant in milliseconds, reads or moves fields, and converts
 * back to seconds. If creation fails or ICU reports an error, the method falls back: empty
 * components, nullopt, the input date unchanged, or 0.
 */
#include "Platform/Foundation/Calendar.h"

#include <memory>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace fnd {
namespace {

// Date counts seconds since 1970, while ICU counts milliseconds.
constexpr double kMillis = 1000.0;

}  // namespace

Calendar::Calendar(Kind kind, std::string timeZone, int firstWeekday)
    : kind_(kind), timeZone_(std::move(timeZone)), firstWeekday_(firstWeekday >= 1 && firstWeekday <= 7 ? firstWeekday : 1) {}

// ICU calendars are not thread-safe: every call works on its own instance.
static std::unique_ptr<icu::Calendar> makeCalendar(Calendar::Kind kind, const std::string& timeZone, int firstWeekday) {
    // The zone pointer is handed to the calendar constructors below, which adopt it. An empty name
    // resolves the process default at each call.
    icu::TimeZone* zone = timeZone.empty() ? icu::TimeZone::createDefault()
                                           : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar;
    if (kind == Calendar::Kind::Chinese) {
        calendar.reset(icu::Calendar::createInstance(zone, icu::Locale("zh_CN@calendar=chinese"), status));
    } else {
        auto* gregorian = new icu::GregorianCalendar(zone, icu::Locale("en_US_POSIX"), status);
        // A change date of -1e300 ms is never reached, so every date follows Gregorian rules.
        gregorian->setGregorianChange(-1e300, status);  // proleptic: no Julian dates before 1582
        calendar.reset(gregorian);
    }
    if (U_FAILURE(status) || !calendar) return nullptr;
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    return calendar;
}

DateComponents Calendar::components(Date date) const {
    DateComponents c;
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return c;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(date.timeIntervalSince1970() * kMillis, status);
    // The Chinese calendar's plain year counts within the 60-year cycle, so the extended year
    // keeps years distinct.
    c.year = cal->get(kind_ == Kind::Chinese ? UCAL_EXTENDED_YEAR : UCAL_YEAR, status);
    // ICU months count from 0.
    c.month = cal->get(UCAL_MONTH, status) + 1;
    c.day = cal->get(UCAL_DATE, status);
    c.weekday = cal->get(UCAL_DAY_OF_WEEK, status);
    c.hour = cal->get(UCAL_HOUR_OF_DAY, status);
    c.minute = cal->get(UCAL_MINUTE, status);
    c.second = cal->get(UCAL_SECOND, status);
    c.isLeapMonth = kind_ == Kind::Chinese && cal->get(UCAL_IS_LEAP_MONTH, status) != 0;
    // One error anywhere in the reads gives all-zero components. weeklyOrdinality treats weekday 0
    // as unknown.
    return U_SUCCESS(status) ? c : DateComponents{};
}

std::optional<Date> Calendar::date(int year, int month, int day, int hour, int minute, int second) const {
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return std::nullopt;
    // Clearing first makes unset fields such as milliseconds zero rather than the current time. It
    // also leaves the leap-month flag at 0, so a Chinese month here is the ordinary month.
    cal->clear();
    // Non-lenient mode makes 30 February fail in getTime instead of rolling over to 2 March.
    cal->setLenient(false);
    cal->set(kind_ == Kind::Chinese ? UCAL_EXTENDED_YEAR : UCAL_YEAR, year);
    cal->set(UCAL_MONTH, month - 1);
    cal->set(UCAL_DATE, day);
    cal->set(UCAL_HOUR_OF_DAY, hour);
    cal->set(UCAL_MINUTE, minute);
    cal->set(UCAL_SECOND, second);
    UErrorCode status = U_ZERO_ERROR;
    UDate millis = cal->getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date(millis / kMillis);
}

Date Calendar::addingDays(Date date, int days) const {
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(date.timeIntervalSince1970() * kMillis, status);
    // Adding to the day field keeps the wall-clock time, so 10:00 plus one day across a DST change
    // is still 10:00.
    cal->add(UCAL_DATE, days, status);
    UDate millis = cal->getTime(status);
    return U_SUCCESS(status) ? Date(millis / kMillis) : date;
}

Date Calendar::addingMonths(Date date, int months) const {
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(date.timeIntervalSince1970() * kMillis, status);
    // ICU pins a day past the target month's end to its last day.
    cal->add(UCAL_MONTH, months, status);
    UDate millis = cal->getTime(status);
    return U_SUCCESS(status) ? Date(millis / kMillis) : date;
}

Date Calendar::startOfDay(Date date) const {
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(date.timeIntervalSince1970() * kMillis, status);
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    UDate millis = cal->getTime(status);
    return U_SUCCESS(status) ? Date(millis / kMillis) : date;
}

Date Calendar::firstDayOfMonth(Date date) const {
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return date;
    UErrorCode status = U_ZERO_ERROR;
    // Starts from the local midnight that startOfDay computed with its own calendar. On failure it
    // falls back to the input date, not to midnight.
    cal->setTime(startOfDay(date).timeIntervalSince1970() * kMillis, status);
    cal->set(UCAL_DATE, 1);
    cal->set(UCAL_HOUR_OF_DAY, 0);
    UDate millis = cal->getTime(status);
    return U_SUCCESS(status) ? Date(millis / kMillis) : date;
}

int Calendar::numberOfDaysInMonth(Date date) const {
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return 0;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(date.timeIntervalSince1970() * kMillis, status);
    // The actual maximum for the loaded month: a date in February 2024 gives 29.
    int days = cal->getActualMaximum(UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

int64_t Calendar::daysBetween(Date from, Date to) const {
    auto cal = makeCalendar(kind_, timeZone_, firstWeekday_);
    if (!cal) return 0;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(from.timeIntervalSince1970() * kMillis, status);
    // fieldDifference counts whole days and truncates, so 36 hours gives 1. It moves the calendar,
    // which is thrown away afterwards.
    int32_t days = cal->fieldDifference(to.timeIntervalSince1970() * kMillis, UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

int Calendar::weeklyOrdinality(Date date) const {
    int weekday = components(date).weekday;
    if (weekday == 0) return 0;
    // Counts from the first weekday: Monday (2) with first weekday 2 gives 1, and Sunday (1) with
    // first weekday 2 gives (1-2+7)%7+1 = 7.
    return (weekday - firstWeekday_ + 7) % 7 + 1;
}

}  // namespace fnd
