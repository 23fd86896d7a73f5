/*
 * Checks CalendarLogic's lunar names on chosen days. LunarForSolarYear(year, month, day) returns
 * the lunar month and day joined by "-", with 闰 before a leap month. It returns an empty string
 * for any day outside its table, 1921-02-08 to 2101-01-28, and for impossible dates. The overload
 * that takes a CalendarDayModel fills that record's Chinese_calendar day name and its holiday in
 * place.
 */
#include "Classes/SchoolClass/CalendarLogic.h"

#include <gtest/gtest.h>

#include <string>

TEST(LunarDate, NamedDates)
{
    struct Case {
        int year, month, day;
        const char* lunar;
    };
    // The expected texts follow the lunar month lengths: a month ends on 廿九 or 三十, and a leap
    // month such as 闰六 of 2017 sits between the sixth and seventh months.
    const Case cases[] = {
        {1921, 2, 8, "正-初一"},   // first day of the table
        {2021, 2, 11, "腊-三十"},  // last day of lunar 2020
        {2015, 2, 18, "腊-三十"},
        {2015, 2, 19, "正-初一"},
        {2015, 3, 5, "正-十五"},
        {2015, 9, 27, "八-十五"},
        {2015, 10, 21, "九-初九"},
        {2016, 2, 2, "腊-廿四"},
        {2016, 2, 7, "腊-廿九"},   // lunar 2015 ends on the 29th
        {2016, 2, 8, "正-初一"},
        {2017, 7, 22, "六-廿九"},
        {2017, 7, 23, "闰六-初一"},
        {2017, 8, 21, "闰六-三十"},
        {2017, 8, 22, "七-初一"},
        {2020, 5, 23, "闰四-初一"},
        {2020, 10, 1, "八-十五"},
        // Spring Festival and Mid-Autumn past 2020.
        {2021, 2, 12, "正-初一"},
        {2021, 9, 21, "八-十五"},
        {2022, 2, 1, "正-初一"},
        {2022, 9, 10, "八-十五"},
        {2023, 1, 22, "正-初一"},
        {2023, 3, 22, "闰二-初一"},
        {2023, 9, 29, "八-十五"},
        {2024, 2, 10, "正-初一"},
        {2025, 1, 29, "正-初一"},
        {2025, 7, 25, "闰六-初一"},
        {2025, 10, 6, "八-十五"},
        {2027, 2, 6, "正-初一"},
        {2030, 2, 3, "正-初一"},
        {2033, 12, 22, "闰十一-初一"},
        {2050, 1, 23, "正-初一"},
        {2100, 2, 9, "正-初一"},
        {2100, 3, 1, "正-廿一"},   // 2100 has no 29 February
        {2101, 1, 28, "腊-廿九"},  // last day of the table
    };
    // Each failure prints the solar date, because the expected text alone does not show which case
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(CalendarLogic::LunarForSolarYear(c.year, c.month, c.day), c.lunar)
            << c.year << '-' << c.month << '-' << c.day;
}

TEST(LunarDate, DatesOutsideTheTableHaveNoName)
{
    struct Case {
        int year, month, day;
    };
    // The first five days fall just before or after the table, or far outside it. The last five
    // are impossible dates (30 February, months 13 and 0, days 0 and 32), and those must also give
    // "".
    const Case cases[] = {
        {1921, 2, 7}, {1900, 1, 1}, {2101, 1, 29}, {2150, 6, 1}, {-5, 1, 1},
        {2015, 2, 30}, {2015, 13, 1}, {2015, 0, 1}, {2015, 1, 0}, {2015, 1, 32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarLogic::LunarForSolarYear(c.year, c.month, c.day), "")
            << c.year << '-' << c.month << '-' << c.day;
}

TEST(LunarDate, FestivalsAndDayNames)
{
    struct Case {
        int year, month, day;
        const char* dayName;
        const char* holiday;
    };
    const Case cases[] = {
        {2015, 2, 19, "初一", "春节"},
        {2015, 3, 5, "十五", "元宵"},
        {2015, 3, 21, "初二", "龙抬头"},
        {2015, 6, 20, "初五", "端午"},
        {2015, 8, 20, "初七", "七夕"},
        {2015, 9, 27, "十五", "中秋"},
        {2015, 10, 21, "初九", "重阳"},
        {2016, 1, 17, "初八", "腊八"},
        {2016, 2, 2, "廿四", "小年"},
        {2015, 2, 18, "三十", "除夕"},
        {2016, 2, 7, "廿九", ""},      // a 29-day twelfth month has no 除夕
        {2017, 7, 23, "初一", ""},     // nothing falls in a leap month
        {2017, 8, 28, "初七", "七夕"},
        {2030, 9, 12, "十五", "中秋"},
        {1921, 2, 7, "", ""},          // before the table
        {2101, 2, 1, "", ""},          // after it
    };
    for (const auto& c : cases) {
        // The record is built from the solar date and then filled in place. An unnamed day leaves
        // both fields empty, and toString prints the whole record on failure.
        auto record = CalendarDayModel::calendarDayWithYear(c.year, c.month, c.day);
        CalendarLogic::LunarForSolarYear(*record);
        EXPECT_EQ(record->Chinese_calendar, c.dayName) << record->toString();
        EXPECT_EQ(record->holiday, c.holiday) << record->toString();
    }
}
