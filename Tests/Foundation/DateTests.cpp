/*
 * Checks date parsing, formatting and calendar arithmetic, with the process default time zone as
 * the clock they read. The fixture saves the default zone, pins it to Asia/Shanghai and restores
 * it afterwards, and it also clears any pinned now, so tests that switch zones or freeze time
 * leave nothing behind. The cases cover month ends, leap years, daylight-saving gaps and repeats,
 * strict refusal of bad text, Chinese weekday names, the Chinese lunar calendar and a now that can
 * be pinned.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"

using fnd::Calendar;
using fnd::Date;
using fnd::DateFormatter;
using fnd::TimeZone;

class DateTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = TimeZone::defaultName();
        // Every expected epoch value and wall time below assumes UTC+8 unless a test switches
        // zones itself.
        ASSERT_TRUE(TimeZone::setDefault("Asia/Shanghai"));
    }
    void TearDown() override {
        TimeZone::setDefault(saved);
        Date::setNowForTesting(std::nullopt);
    }
    // These helpers dereference the parse result without a check, so they may only be given text
    // known to be valid.
    static Date day(const char* text) { return *DateFormatter::parse(text, "yyyy-MM-dd"); }
    static Date at(const char* text) { return *DateFormatter::parse(text, "yyyy-MM-dd HH:mm:ss"); }
    static std::string dayText(Date d) { return DateFormatter::format(d, "yyyy-MM-dd"); }
    static std::string timeText(Date d) { return DateFormatter::format(d, "yyyy-MM-dd HH:mm:ss"); }
    std::string saved;
};

TEST_F(DateTest, FormatsAndParsesBackAcrossMonthEndsLeapYearsAndDST) {
    struct Case {
        const char* zone;
        const char* pattern;
        const char* text;
        // Zero works as "not given" because no case here falls exactly on the epoch.
        double seconds;  // 0: only the round trip is checked
    };
    const Case cases[] = {
        {"Asia/Shanghai", "yyyy-MM-dd HH:mm:ss", "2016-02-29 23:59:59", 1456761599},
        {"Asia/Shanghai", "yyyy-MM-dd HH:mm:ss", "2015-12-31 23:59:59", 1451577599},
        {"Asia/Shanghai", "yyyy-MM-dd", "2000-02-29", 951753600},
        {"Asia/Shanghai", "yyyy-MM-dd", "2015-09-30", 0},
        {"Asia/Shanghai", "MM月dd日", "09月01日", 0},
        {"Asia/Shanghai", "HH:mm", "07:05", 0},
        {"America/New_York", "yyyy-MM-dd HH:mm:ss", "2021-03-14 03:30:00", 1615707000},  // just after the spring gap
        {"America/New_York", "yyyy-MM-dd HH:mm:ss", "2021-11-07 01:30:00", 0},           // the repeated hour
        {"America/New_York", "yyyy-MM-dd", "2021-03-14", 0},
        {"America/Sao_Paulo", "yyyy-MM-dd", "2018-11-04", 1541300400},  // midnight skipped: 01:00
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        // The zone is switched before parsing because parse and format both read the default zone.
        // TearDown restores the saved zone.
        ASSERT_TRUE(TimeZone::setDefault(c.zone));
        auto parsed = DateFormatter::parse(c.text, c.pattern);
        ASSERT_TRUE(parsed.has_value());
        if (c.seconds != 0) { EXPECT_EQ(parsed->timeIntervalSince1970(), c.seconds); }
        // Formatting back with the same pattern must give the exact text, including fields such as
        // month and day given without a year.
        EXPECT_EQ(DateFormatter::format(*parsed, c.pattern), c.text);
    }
}

TEST_F(DateTest, StrictParsingRefusesBadText) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Bad separators, 29 February in a year that is not a leap year, month 13, trailing text,
    // empty text, hour 24 and minute 61 must all be refused, not rolled over.
    const Case cases[] = {
        {"yyyy-MM-dd", "2015/09/01"},   {"yyyy-MM-dd", "2015-02-29"},      {"yyyy-MM-dd", "2016-02-30"},
        {"yyyy-MM-dd", "2015-13-01"},   {"yyyy-MM-dd", "2015-09-01 10:00"}, {"yyyy-MM-dd", ""},
        {"yyyy-MM-dd", "今天"},         {"yyyy-MM-dd HH:mm:ss", "2015-09-01 24:00:01"},
        {"HH:mm", "7:61"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " <- " + c.text);
        EXPECT_FALSE(DateFormatter::parse(c.text, c.pattern).has_value());
    }
}

TEST_F(DateTest, ChineseWeekdayNamesAndExplicitZone) {
    Date sunday = day("2015-09-06");
    EXPECT_EQ(DateFormatter::format(sunday, "EEEE"), "星期日");
    EXPECT_EQ(DateFormatter::format(sunday.addingTimeInterval(86400), "EEEE"), "星期一");
    // The Shanghai date is used, not the UTC one, which would be the previous day.
    EXPECT_EQ(DateFormatter::format(at("2015-09-01 00:05:00"), "yyyy-MM-dd"), "2015-09-01");
    DateFormatter utc("yyyy-MM-dd HH:mm", "zh_CN", "UTC");
    // The formatter with an explicit zone ignores the default. 00:05 in Shanghai is 16:05 UTC on
    // the day before.
    EXPECT_EQ(utc.string(at("2015-09-01 00:05:00")), "2015-08-31 16:05");
    // An unknown zone is refused, and the default set in SetUp stays in force.
    EXPECT_FALSE(TimeZone::setDefault("Nowhere/Atlantis"));
    EXPECT_EQ(TimeZone::defaultName(), "Asia/Shanghai");
}

TEST_F(DateTest, CalendarArithmetic) {
    Calendar calendar;
    struct MonthCase {
        const char* from;
        int months;
        const char* to;
    };
    const MonthCase monthCases[] = {
        {"2015-01-31", 1, "2015-02-28"}, {"2015-01-31", 2, "2015-03-31"}, {"2016-03-31", -1, "2016-02-29"},
        {"2015-12-15", 1, "2016-01-15"}, {"2016-01-15", -1, "2015-12-15"}, {"2016-02-29", 12, "2017-02-28"},
    };
    for (const auto& c : monthCases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(dayText(calendar.addingMonths(day(c.from), c.months)), c.to);
    }
    EXPECT_EQ(dayText(calendar.addingDays(day("2016-03-01"), -1)), "2016-02-29");
    EXPECT_EQ(dayText(calendar.addingDays(day("2015-12-31"), 1)), "2016-01-01");

    struct LengthCase {
        const char* day;
        int days;
    };
    for (auto c : {LengthCase{"2016-02-10", 29}, {"2015-02-10", 28}, {"2000-02-01", 29}, {"1900-02-01", 28},
                   {"2015-04-30", 30}, {"2015-12-31", 31}}) {
        EXPECT_EQ(calendar.numberOfDaysInMonth(day(c.day)), c.days) << c.day;
    }

    EXPECT_EQ(calendar.daysBetween(day("2015-09-01"), day("2015-10-01")), 30);
    EXPECT_EQ(calendar.daysBetween(day("2015-10-01"), day("2015-09-01")), -30);
    // 23 hours across midnight counts as 0 days, so the result counts whole days and not calendar
    // dates.
    EXPECT_EQ(calendar.daysBetween(at("2015-09-01 10:00:00"), at("2015-09-02 09:00:00")), 0);
    // 2016 is a leap year, so the 29th lies between the two dates.
    EXPECT_EQ(calendar.daysBetween(day("2016-02-28"), day("2016-03-01")), 2);

    EXPECT_EQ(timeText(calendar.startOfDay(at("2015-09-01 23:59:59"))), "2015-09-01 00:00:00");
    EXPECT_EQ(timeText(calendar.firstDayOfMonth(at("2016-02-29 13:00:00"))), "2016-02-01 00:00:00");
    EXPECT_FALSE(calendar.date(2015, 2, 29).has_value());
    EXPECT_EQ(dayText(*calendar.date(2016, 2, 29)), "2016-02-29");
}

TEST_F(DateTest, ComponentsAndWeekdays) {
    auto c = Calendar().components(at("2016-02-29 13:14:15"));
    EXPECT_EQ(c.year, 2016);
    EXPECT_EQ(c.month, 2);
    EXPECT_EQ(c.day, 29);
    // Weekday numbers start at 1 for Sunday, so Monday is 2.
    EXPECT_EQ(c.weekday, 2);  // Monday
    EXPECT_EQ(c.hour, 13);
    EXPECT_EQ(c.minute, 14);
    EXPECT_EQ(c.second, 15);

    Date sunday = day("2015-09-06");
    EXPECT_EQ(Calendar().components(sunday).weekday, 1);
    EXPECT_EQ(Calendar().weeklyOrdinality(sunday), 1);
    // The third argument makes Monday the first weekday. The unnamed string argument is left
    // empty.
    Calendar mondayFirst(Calendar::Kind::Gregorian, "", 2);
    EXPECT_EQ(mondayFirst.components(sunday).weekday, 1) << "the weekday number ignores the first weekday";
    // With Monday first, Sunday is the seventh day of the week, but its weekday number stays 1.
    EXPECT_EQ(mondayFirst.weeklyOrdinality(sunday), 7);

    // The Chinese calendar: 2015-02-19 was the first day of the first lunar month.
    auto lunar = Calendar(Calendar::Kind::Chinese).components(day("2015-02-19"));
    EXPECT_EQ(lunar.month, 1);
    EXPECT_EQ(lunar.day, 1);
    EXPECT_FALSE(lunar.isLeapMonth);
}

TEST_F(DateTest, DayArithmeticKeepsWallTimeAcrossDST) {
    ASSERT_TRUE(TimeZone::setDefault("America/New_York"));
    Calendar calendar;
    Date noon = at("2021-03-13 12:00:00");
    // Noon EST is 17:00 UTC. That is 1615680000 minus 86400 plus 61200, giving 1615654800.
    EXPECT_EQ(noon.timeIntervalSince1970(), 1615654800);
    Date next = calendar.addingDays(noon, 1);
    EXPECT_EQ(timeText(next), "2021-03-14 12:00:00");
    // Only 23 real hours pass because the spring change falls in between, yet the wall time stays
    // 12:00.
    EXPECT_EQ(next.timeIntervalSince(noon), 23 * 3600);
    // Together with the 10:00 to 09:00 case above, this shows that days are counted by wall-clock
    // time, not by elapsed seconds.
    EXPECT_EQ(calendar.daysBetween(noon, next), 1);
    EXPECT_EQ(timeText(calendar.startOfDay(next)), "2021-03-14 00:00:00");
}

TEST_F(DateTest, NowCanBePinned) {
    Date::setNowForTesting(at("2015-09-01 08:00:00"));
    EXPECT_EQ(timeText(Date::now()), "2015-09-01 08:00:00");
    Date::setNowForTesting(std::nullopt);
    // After unpinning, now is the real clock, and any real time now is past 1.6e9 seconds.
    EXPECT_GT(Date::now().timeIntervalSince1970(), 1.6e9);
}
