/*
 * Tests the NSDate_Extend helpers in Shanghai time through the ShanghaiDates fixture. It covers
 * today, yesterday and this-year checks against an injected "now", and whole-second timestamps. It
 * also covers midnight of a day, calendar fields, and signed differences split into only the units
 * asked for.
 */
#include "Classes/Other/NSDate+Extend.h"

#include <gtest/gtest.h>

#include "Tests/Other/DateTestFixture.h"

using namespace NSDate_Extend;

using DateExtend = ShanghaiDates;

TEST_F(DateExtend, TodayAndYesterdayOnlyWithinTodaysMonth)
{
    struct Case {
        const char* now;
        const char* day;
        bool today, yesterday;
    };
    const Case cases[] = {
        {"2015-09-15 10:00", "2015-09-15 00:00", true, false},
        {"2015-09-15 10:00", "2015-09-15 23:59", true, false},
        {"2015-09-15 10:00", "2015-09-14 23:59", false, true},
        {"2015-09-15 10:00", "2015-08-15 10:00", false, false},
        {"2015-09-15 10:00", "2014-09-15 10:00", false, false},
        {"2015-09-01 10:00", "2015-08-31 10:00", false, false},  // yesterday, but last month
    };
    for (const auto& c : cases) {
        // Now is injected per case; the fixture's TearDown clears it afterwards.
        fnd::Date::setNowForTesting(at(c.now));
        // Both 00:00 and 23:59 of the current day count as today.
        EXPECT_EQ(isToday(at(c.day)), c.today) << c.now << " " << c.day;
        EXPECT_EQ(isYesToday(at(c.day)), c.yesterday) << c.now << " " << c.day;
    }
    fnd::Date::setNowForTesting(at("2015-09-15 10:00"));
    EXPECT_TRUE(isThisYear(at("2015-01-01 00:00")));
    EXPECT_FALSE(isThisYear(at("2014-12-31 23:59")));
}

TEST_F(DateExtend, TimestampAndMidnight)
{
    // The timestamp rounds to the nearest second: .4 goes down and .6 goes up.
    EXPECT_EQ(timestamp(fnd::Date(1441072800.4)), "1441072800");
    EXPECT_EQ(timestamp(fnd::Date(1441072800.6)), "1441072801");
    EXPECT_EQ(text(ymdDate(at("2016-02-29 23:59"))), "2016-02-29 00:00");
    auto fields = components(at("2016-02-29 23:59"));
    // Packing the fields into one number checks year, month and day together: 2016 × 10000 + 2 ×
    // 100 + 29.
    EXPECT_EQ(fields.year * 10000 + fields.month * 100 + fields.day, 20160229);
    EXPECT_EQ(fields.hour * 100 + fields.minute, 2359);
}

TEST_F(DateExtend, DifferenceInTheAskedUnits)
{
    struct Case {
        unsigned units;
        const char* from;
        const char* to;
        int year, month, day, hour, minute;
    };
    // Larger units are taken first and the remainder fills the smaller asked ones; units not asked
    // for fold downward, so a day and an hour become 25 hours. For example, 31 Jan 2015 to 1 Mar
    // 2016 is 1 year to 31 Jan 2016, then 1 month clamped to 29 Feb, then 1 day. A backwards span
    // gives all-negative fields.
    const Case cases[] = {
        {Day, "2015-09-01 00:00", "2015-10-01 00:00", 0, 0, 30, 0, 0},
        {Year | Month | Day, "2015-01-31 00:00", "2016-03-01 00:00", 1, 1, 1, 0, 0},
        {Month | Day, "2015-01-31 00:00", "2015-03-01 00:00", 0, 1, 1, 0, 0},
        {Month | Day | Hour | Minute, "2015-12-31 22:30", "2016-02-01 01:00", 0, 1, 0, 2, 30},
        {Year | Month, "2016-02-29 00:00", "2017-02-28 00:00", 1, 0, 0, 0, 0},
        {Day | Hour, "2015-10-01 12:00", "2015-09-01 00:00", 0, 0, -30, -12, 0},
        {Year | Month | Day, "2015-03-01 00:00", "2015-01-31 00:00", 0, -1, -1, 0, 0},
        {Hour | Minute, "2015-09-01 00:00", "2015-09-02 01:15", 0, 0, 0, 25, 15},
    };
    for (const auto& c : cases) {
        auto d = dateComponents(c.units, at(c.from), at(c.to));
        EXPECT_EQ((std::vector<int>{d.year, d.month, d.day, d.hour, d.minute}),
                  (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute}))
            << c.from << " -> " << c.to;
    }
}
