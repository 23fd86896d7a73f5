/*
 * Tests NSDate_WQCalendarLogic's calendar arithmetic in Shanghai time. It covers month length and
 * month ends, moving by months and days, and week ordinality and row counts under a chosen first
 * weekday. It also covers weekday names, whole-day text parsing and formatting, and whole-day
 * differences. Finally it tests the today, tomorrow and day-after naming, which also depends on
 * the lunar month. Tests that change the first weekday rely on the fixture's TearDown to reset it.
 */
#include "Classes/Other/NSDate+WQCalendarLogic.h"

#include <gtest/gtest.h>

#include "Tests/Other/DateTestFixture.h"

using namespace NSDate_WQCalendarLogic;

using MonthArithmetic = ShanghaiDates;

TEST_F(MonthArithmetic, MonthLengthsAndEndsAcrossLeapYears)
{
    struct Case {
        const char* day;
        uint64_t days;
        const char* first;
        const char* last;
    };
    // Century rules are covered: 2000 is divisible by 400, so February has 29 days, while 2100 is
    // divisible only by 100, so it has 28. First and last day come back at midnight whatever time
    // the input has.
    const Case cases[] = {
        {"2016-02-10 18:20", 29, "2016-02-01 00:00", "2016-02-29 00:00"},
        {"2015-02-28 23:59", 28, "2015-02-01 00:00", "2015-02-28 00:00"},
        {"2000-02-01 00:00", 29, "2000-02-01 00:00", "2000-02-29 00:00"},
        {"2100-02-15 12:00", 28, "2100-02-01 00:00", "2100-02-28 00:00"},
        {"2015-12-31 23:59", 31, "2015-12-01 00:00", "2015-12-31 00:00"},
        {"2015-04-30 08:00", 30, "2015-04-01 00:00", "2015-04-30 00:00"},
        {"2016-01-01 00:00", 31, "2016-01-01 00:00", "2016-01-31 00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(numberOfDaysInCurrentMonth(at(c.day)), c.days);
        EXPECT_EQ(text(firstDayOfCurrentMonth(at(c.day))), c.first);
        EXPECT_EQ(text(lastDayOfCurrentMonth(at(c.day))), c.last);
    }
}

TEST_F(MonthArithmetic, MovingByMonthsKeepsTheTimeAndClampsToTheMonthEnd)
{
    struct Case {
        const char* from;
        int32_t months;
        const char* to;
    };
    // Hour and minute are kept, and the day is clamped to the target month's end, measured from
    // the original day. So 31 Jan + 1 gives 28 Feb 2015 or 29 Feb 2016, but 31 Jan + 2 gives 31
    // Mar, not 28 Mar.
    const Case cases[] = {
        {"2015-01-31 10:30", 1, "2015-02-28 10:30"},
        {"2015-01-31 10:30", 2, "2015-03-31 10:30"},
        {"2016-01-31 00:00", 1, "2016-02-29 00:00"},
        {"2016-03-31 23:59", -1, "2016-02-29 23:59"},
        {"2015-03-31 07:00", -1, "2015-02-28 07:00"},
        {"2015-12-15 09:00", 1, "2016-01-15 09:00"},
        {"2016-01-31 09:00", -2, "2015-11-30 09:00"},
        {"2016-02-29 09:00", 12, "2017-02-28 09:00"},
        {"2015-05-31 09:00", 0, "2015-05-31 09:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(dayInTheFollowingMonth(at(c.from), c.months)), c.to) << c.from << " " << c.months;

    // Without a count, the move is one month forward or back. 30 Mar 2016 clamps to 29 Feb.
    EXPECT_EQ(text(dayInTheFollowingMonth(at("2015-12-31 08:00"))), "2016-01-31 08:00");
    EXPECT_EQ(text(dayInThePreviousMonth(at("2016-01-31 08:00"))), "2015-12-31 08:00");
    EXPECT_EQ(text(dayInThePreviousMonth(at("2016-03-30 08:00"))), "2016-02-29 08:00");
}

TEST_F(MonthArithmetic, MovingByDaysCrossesMonthAndYearEnds)
{
    struct Case {
        const char* from;
        int32_t days;
        const char* to;
    };
    // 366 days from 1 Sep 2015 crosses 29 Feb 2016 and lands on the same date a year later. The
    // time of day is kept in every case.
    const Case cases[] = {
        {"2016-03-01 10:00", -1, "2016-02-29 10:00"},
        {"2015-03-01 10:00", -1, "2015-02-28 10:00"},
        {"2016-02-28 23:30", 2, "2016-03-01 23:30"},
        {"2015-12-31 12:00", 1, "2016-01-01 12:00"},
        {"2016-01-01 00:00", -1, "2015-12-31 00:00"},
        {"2015-09-01 08:00", 366, "2016-09-01 08:00"},
        {"2015-09-01 08:00", 0, "2015-09-01 08:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(dayInTheFollowingDay(at(c.from), c.days)), c.to) << c.from << " " << c.days;
}

TEST_F(MonthArithmetic, FieldsOfADay)
{
    auto fields = YMDComponents(at("2016-02-29 18:45"));
    EXPECT_EQ(fields.year, 2016);
    EXPECT_EQ(fields.month, 2);
    EXPECT_EQ(fields.day, 29);
    EXPECT_EQ(fields.weekday, 2);  // a Monday
    EXPECT_EQ(fields.hour, 0);     // year, month, day and weekday only
}

using WeekArithmetic = ShanghaiDates;

TEST_F(WeekArithmetic, OrdinalityFollowsTheFirstWeekdayButTheWeekdayNumberDoesNot)
{
    struct Case {
        const char* day;
        int firstWeekday;
        uint64_t ordinality;
    };
    // Ordinality counts from the first weekday. With Monday first (2), Sunday is day 7; with
    // Saturday first (7), Saturday is day 1.
    const Case cases[] = {
        {"2015-09-06", 1, 1}, {"2015-09-06", 2, 7},  // Sunday
        {"2015-09-07", 1, 2}, {"2015-09-07", 2, 1},  // Monday
        {"2015-09-12", 1, 7}, {"2015-09-12", 2, 6},  // Saturday
        {"2015-09-12", 7, 1},
    };
    for (const auto& c : cases) {
        setDeviceFirstWeekday(c.firstWeekday);
        EXPECT_EQ(weeklyOrdinality(at(c.day)), c.ordinality) << c.day << " first weekday " << c.firstWeekday;
    }
    // getWeekIntValueWithDate numbers Sunday as 1 and Saturday as 7 whatever the first weekday is.
    for (int firstWeekday : {1, 2}) {
        setDeviceFirstWeekday(firstWeekday);
        EXPECT_EQ(getWeekIntValueWithDate(at("2015-09-06")), 1);
        EXPECT_EQ(getWeekIntValueWithDate(at("2015-09-12 23:59")), 7);
    }
}

TEST_F(WeekArithmetic, WeekRowsOfAMonth)
{
    struct Case {
        const char* day;
        int firstWeekday;
        uint64_t rows;
    };
    // Each count equals (leading blanks + days) / 7 rounded up. August 2015 starts on Saturday, so
    // with Sunday first 6 + 31 = 37 gives 6 rows. February 2015 starts on Sunday, so 0 + 28 fills
    // 4 rows, but with Monday first 6 + 28 = 34 needs 5.
    const Case cases[] = {
        {"2015-02-14", 1, 4},  // 28 days from a Sunday
        {"2015-02-14", 2, 5},
        {"2015-08-20", 1, 6},  // 31 days from a Saturday
        {"2015-08-20", 2, 6},
        {"2016-02-01", 1, 5},  // 29 days from a Monday
        {"2016-02-01", 2, 5},
        {"2015-11-30", 1, 5},  // 30 days from a Sunday
        {"2015-11-30", 2, 6},
    };
    for (const auto& c : cases) {
        setDeviceFirstWeekday(c.firstWeekday);
        EXPECT_EQ(numberOfWeeksInCurrentMonth(at(c.day)), c.rows) << c.day << " first weekday " << c.firstWeekday;
    }
}

TEST_F(WeekArithmetic, WeekdayNamesOnlyForOneToSeven)
{
    const char* names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // Sunday is 1 through Saturday 7, so names[n - 1] lines up with each number.
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(getWeekStringFromInteger(n), names[n - 1]);
    // Out-of-range numbers give an empty optional instead of a name.
    for (int n : {0, 8, -1, 100}) EXPECT_FALSE(getWeekStringFromInteger(n).has_value()) << n;
}

using DayTexts = ShanghaiDates;

TEST_F(DayTexts, ParsesOnlyWholeDayTextsToMidnight)
{
    EXPECT_EQ(text(*dateFromString("2015-09-01")), "2015-09-01 00:00");
    EXPECT_EQ(text(*dateFromString("2016-02-29")), "2016-02-29 00:00");
    // Only the exact yyyy-MM-dd form parses, and the day must exist: 2015-02-29 fails because 2015
    // has no leap day. A trailing time also fails.
    for (const char* bad : {"2015/09/01", "2015-02-29", "2015-13-01", "", "2015-09-01 10:00", "abc"})
        EXPECT_FALSE(dateFromString(bad).has_value()) << bad;
}

TEST_F(DayTexts, WritesTheDayOfAnyTime)
{
    EXPECT_EQ(stringFromDate(at("2015-09-01 00:05")), "2015-09-01");
    EXPECT_EQ(stringFromDate(at("2015-12-31 23:59")), "2015-12-31");
    // 16:00 UTC is already the next day in Shanghai.
    EXPECT_EQ(stringFromDate(fnd::Date(1451577600)), "2016-01-01");
}

TEST_F(DayTexts, DaysBetweenCountsWholeDaysBothWays)
{
    struct Case {
        fnd::Date first, second;
        int32_t days;
    };
    // Only whole days count. 10:00 to 09:00 the next day is 23 hours, so 0; 23:00 on 31 Dec to
    // midnight on 2 Jan is 25 hours, so 1. The sign follows the argument order.
    const Case cases[] = {
        {*dateFromString("2015-09-01"), *dateFromString("2015-10-01"), 30},
        {*dateFromString("2015-10-01"), *dateFromString("2015-09-01"), -30},
        {at("2015-09-01 10:00"), at("2015-09-02 09:00"), 0},
        {at("2015-09-02 09:00"), at("2015-09-01 10:00"), 0},
        {at("2016-02-28 00:00"), at("2016-03-01 00:00"), 2},
        {at("2015-02-28 00:00"), at("2015-03-01 00:00"), 1},
        {at("2015-12-31 23:00"), at("2016-01-02 00:00"), 1},
        {at("2015-01-01 00:00"), at("2016-01-01 00:00"), 365},
        {at("2016-01-01 00:00"), at("2017-01-01 00:00"), 366},
    };
    for (const auto& c : cases) EXPECT_EQ(getDayNumbertoDay(c.first, c.second), c.days) << text(c.first) << " -> " << text(c.second);
}

using TodayNames = ShanghaiDates;

TEST_F(TodayNames, TodayTomorrowAndTheDayAfterWithinTheLunarMonth)
{
    struct Case {
        const char* now;
        const char* day;
        const char* name;
    };
    // Today, tomorrow and the day after get their names only when the day is also in the same
    // lunar month as now. Otherwise the weekday name is used.
    const Case cases[] = {
        {"2015-09-01 10:00", "2015-09-01 23:00", "今天"},
        {"2015-09-01 10:00", "2015-09-02 00:00", "明天"},
        {"2015-09-01 10:00", "2015-09-03 09:00", "后天"},
        {"2015-09-01 10:00", "2015-09-04 09:00", "周五"},
        {"2015-09-01 10:00", "2015-08-31 09:00", "周一"},  // a past day gets its weekday
        // 13 September 2015 starts the eighth lunar month: tomorrow gets its weekday name.
        {"2015-09-12 10:00", "2015-09-13 10:00", "周日"},
        {"2015-09-11 10:00", "2015-09-13 10:00", "周日"},
        // The leap sixth month of 2017 is not the sixth month: its sixth day is not "明天".
        {"2017-06-28 10:00", "2017-07-28 10:00", "周五"},
        {"2017-06-28 10:00", "2017-06-29 10:00", "明天"},
    };
    for (const auto& c : cases) {
        // Now is set per case, and the fixture clears it after the test.
        fnd::Date::setNowForTesting(at(c.now));
        EXPECT_EQ(compareIfTodayWithDate(at(c.day)), c.name) << "now " << c.now << ", day " << c.day;
    }
}
