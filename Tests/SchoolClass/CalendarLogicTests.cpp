/*
 * Checks the month grids CalendarLogic builds for a course period: each month is a list of day
 * records padded with filler records to whole Sunday-to-Saturday weeks, days in the period are
 * Chosen or Weekend, and other days are Ordinary, each with its solar holiday and lunar name. The
 * helpers find a month's own days through its 16th entry and count records by style. Further tests
 * cover how reloadCalendarView remembers its dates, how selectLogic moves a single selection and
 * restores the old style, and CalendarDayModel's text form, equality and relative weekday names.
 */
#include "Classes/SchoolClass/CalendarLogic.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

using namespace std::chrono;
using Month = CalendarLogic::CalendarMonth;

namespace {

// Builds a CalendarLogic::Date from chrono year, month and day parts, with no check that the day
// exists.
CalendarLogic::Date on(int y, unsigned m, unsigned d)
{
    return year{y} / month{m} / day{d};
}

// A fresh logic per call keeps no earlier period or selection; with no end date, days counts
// forward from the start to an exclusive end, so 30 days from the 1st of a 30-day month end on the
// next month's 1st, which is not chosen.
std::vector<Month> grid(CalendarLogic::Date start, int days)
{
    CalendarLogic logic;
    return logic.reloadCalendarView(start, std::nullopt, days);
}

// The month's own record for a day number (skipping the leading filler days).
const CalendarDayModel& dayOf(const Month& entries, uint64_t dayNumber)
{
    // Entry 15 always lies in the grid's own month because at most six fillers lead it; matching
    // on that month skips fillers that repeat day numbers of the neighbouring months, such as a
    // trailing filler numbered 1.
    const uint64_t monthOfGrid = entries[15]->month;
    for (const auto& record : entries)
        if (record->month == monthOfGrid && record->day == dayNumber) return *record;
    throw std::out_of_range("no such day");
}

int leadingFillers(const Month& entries)
{
    // Counts fillers from the front only; a grid starts with firstWeekday minus one of them, from
    // 0 for a Sunday start to 6 for a Saturday start.
    int count = 0;
    while (count < int(entries.size()) && entries[count]->style == CalendarDayModel::Filler) ++count;
    return count;
}

int countStyle(const Month& entries, int64_t style)
{
    int count = 0;
    for (const auto& record : entries) count += record->style == style;
    return count;
}

}  // namespace

TEST(CalendarLogic, MonthLayoutFirstWeekdayAndDayCount)
{
    struct Case {
        int year;
        unsigned month;
        int firstWeekday;  // 1 Sunday .. 7 Saturday
        int dayCount;
        int entries;
    };
    // Entries are the leading fillers plus the days, rounded up to whole weeks: a 29-day month
    // starting on a Monday gives 1 + 29 = 30, padded to 35, and a 31-day month starting on a
    // Saturday gives 6 + 31 = 37, padded to 42.
    const Case cases[] = {
        {2015, 2, 1, 28, 28},   // starts on a Sunday, ends on a Saturday: no filler at all
        {2016, 2, 2, 29, 35},
        {2015, 8, 7, 31, 42},   // six rows
        {2015, 9, 3, 30, 35},
        {2000, 2, 3, 29, 35},
        {2100, 2, 2, 28, 35},   // 2100 is not a leap year
        {2021, 5, 7, 31, 42},
        {1921, 1, 7, 31, 42},   // before the lunar table
        {2150, 12, 3, 31, 35},  // after it
    };
    for (const auto& c : cases) {
        const auto months = grid(on(c.year, c.month, 1), 0);
        ASSERT_EQ(months.size(), 1u) << c.year << '-' << c.month;
        const Month& entries = months[0];
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        EXPECT_EQ(int(entries.size()), c.entries);
        EXPECT_EQ(leadingFillers(entries), c.firstWeekday - 1);
        EXPECT_EQ(entries[leadingFillers(entries)]->week, uint64_t(c.firstWeekday));
        EXPECT_EQ(entries.size() - countStyle(entries, CalendarDayModel::Filler), size_t(c.dayCount));
        EXPECT_EQ(entries[15]->month, c.month);
        for (size_t i = 0; i < entries.size(); ++i) {
            const auto& record = *entries[i];
            const bool own = record.month == c.month;
            EXPECT_EQ(record.style == CalendarDayModel::Filler, !own) << i;
            // Own days carry their weekday as position mod 7 plus 1 because every grid row runs
            // Sunday to Saturday; fillers carry week 0 and neither a lunar name nor a holiday.
            if (own) {
                EXPECT_EQ(record.week, i % 7 + 1) << i;
            } else {
                EXPECT_EQ(record.week, 0u);
                EXPECT_TRUE(record.Chinese_calendar.empty());
                EXPECT_TRUE(record.holiday.empty());
            }
        }
    }
}

TEST(CalendarLogic, SeptemberCoursePeriod)
{
    const auto months = grid(on(2015, 9, 1), 30);  // ends 1 October, which is not a course day
    ASSERT_EQ(months.size(), 2u);

    const Month& september = months[0];
    ASSERT_EQ(september.size(), 35u);
    // The month starts on a Tuesday, so two fillers from the previous month lead it and three from
    // the following month close it: 2 + 30 + 3 = 35.
    EXPECT_EQ(september[0]->toString(), "2015-08-30");
    EXPECT_EQ(september[1]->toString(), "2015-08-31");
    EXPECT_EQ(september[32]->toString(), "2015-10-01");
    EXPECT_EQ(september[34]->toString(), "2015-10-03");
    // The eight weekend days of the period's month are Weekend; the other 22 of its 30 days are
    // Chosen.
    const std::set<uint64_t> weekend = {5, 6, 12, 13, 19, 20, 26, 27};
    for (uint64_t d = 1; d <= 30; ++d)
        EXPECT_EQ(dayOf(september, d).style, weekend.count(d) ? CalendarDayModel::Weekend : CalendarDayModel::Chosen) << d;
    EXPECT_EQ(countStyle(september, CalendarDayModel::Chosen), 22);
    EXPECT_EQ(dayOf(september, 10).holiday, "教师节");
    EXPECT_EQ(dayOf(september, 27).holiday, "中秋");
    // A lunar festival goes into holiday while Chinese_calendar keeps the lunar day text.
    EXPECT_EQ(dayOf(september, 27).Chinese_calendar, "十五");
    EXPECT_EQ(dayOf(september, 1).Chinese_calendar, "十九");

    const Month& october = months[1];
    ASSERT_EQ(october.size(), 35u);
    // The following month starts on a Thursday, so four fillers lead it, and since the period ends
    // on its first day all 31 of its days are Ordinary.
    EXPECT_EQ(leadingFillers(october), 4);
    EXPECT_EQ(october[0]->toString(), "2015-09-27");
    EXPECT_EQ(october[34]->toString(), "2015-10-31");
    EXPECT_EQ(countStyle(october, CalendarDayModel::Ordinary), 31);
    EXPECT_EQ(dayOf(october, 1).holiday, "国庆节");
    EXPECT_EQ(dayOf(october, 21).holiday, "重阳");
}

TEST(CalendarLogic, SolarHolidayWinsOverLunarFestival)
{
    // When a solar holiday and a lunar festival fall on the same day, holiday holds the solar one
    // and Chinese_calendar keeps the lunar day text.
    const auto months = grid(on(2020, 10, 1), 0);
    ASSERT_EQ(months.size(), 1u);
    const auto& national = dayOf(months[0], 1);
    EXPECT_EQ(national.holiday, "国庆节");
    EXPECT_EQ(national.Chinese_calendar, "十五");

    struct Case {
        int year;
        unsigned month, day;
        const char* holiday;
    };
    // Each case builds its own grid around a single day; a day with no holiday gets an empty
    // holiday, and a solar holiday beyond the lunar table still appears.
    const Case cases[] = {
        {2015, 1, 1, "元旦"},   {2015, 2, 14, "情人节"}, {2015, 3, 8, "妇女节"},  {2015, 5, 1, "劳动节"},
        {2015, 6, 1, "儿童节"}, {2015, 8, 1, "建军节"},  {2015, 11, 1, "植树节"}, {2015, 11, 11, "光棍节"},
        {2015, 3, 12, ""},      {2150, 10, 1, "国庆节"},  // solar holidays need no lunar table
    };
    for (const auto& c : cases) {
        const auto single = grid(on(c.year, c.month, c.day), 0);
        EXPECT_EQ(dayOf(single[0], c.day).holiday, c.holiday) << c.year << '-' << c.month << '-' << c.day;
    }
}

TEST(CalendarLogic, PeriodEdges)
{
    // No days: one month, nothing chosen.
    auto months = grid(on(2015, 9, 15), 0);
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(countStyle(months[0], CalendarDayModel::Chosen) + countStyle(months[0], CalendarDayModel::Weekend), 0);

    // An end in an earlier month: no grid. Earlier in the same month: the month, nothing chosen.
    EXPECT_TRUE(grid(on(2015, 9, 1), -5).empty());
    months = grid(on(2015, 9, 20), -5);
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(countStyle(months[0], CalendarDayModel::Chosen) + countStyle(months[0], CalendarDayModel::Weekend), 0);

    // A start on 31 January reaching into March gives three complete months.
    months = grid(on(2015, 1, 31), 40);
    ASSERT_EQ(months.size(), 3u);
    EXPECT_EQ(months[0][15]->month, 1u);
    EXPECT_EQ(months[1][15]->month, 2u);
    EXPECT_EQ(months[2][15]->month, 3u);
    EXPECT_EQ(months[1].size() - countStyle(months[1], CalendarDayModel::Filler), 28u);
    // Day 31 of the start month is a Saturday and so Weekend rather than Chosen; 40 days on, the
    // exclusive end is the 12th of the third month, which leaves the 11th as the last Chosen day.
    EXPECT_EQ(dayOf(months[0], 31).style, CalendarDayModel::Weekend);  // a Saturday
    EXPECT_EQ(dayOf(months[2], 11).style, CalendarDayModel::Chosen);   // the last day of the period
    EXPECT_EQ(dayOf(months[2], 12).style, CalendarDayModel::Ordinary); // the end date

    // A period across a year end.
    months = grid(on(2015, 12, 20), 30);
    ASSERT_EQ(months.size(), 2u);
    // The second grid's entries belong to the following year, and its day 1 gets the new-year
    // holiday.
    EXPECT_EQ(months[1][15]->year, 2016u);
    EXPECT_EQ(dayOf(months[1], 1).holiday, "元旦");
}

TEST(CalendarLogic, RemembersThePeriod)
{
    // Given an explicit end, reloadCalendarView stores the start in today and the end in before; a
    // later call with neither falls back to localToday for today.
    CalendarLogic logic;
    logic.reloadCalendarView(on(2015, 9, 1), on(2015, 10, 1), 30);
    EXPECT_EQ(logic.today, on(2015, 9, 1));
    EXPECT_EQ(logic.before, on(2015, 10, 1));

    const auto months = logic.reloadCalendarView(std::nullopt, std::nullopt, 0);
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(logic.today, CalendarLogic::localToday());
}

TEST(CalendarLogic, SelectLogicMovesTheSelection)
{
    // Selecting a record makes it Selected and returns the previously selected one to the style it
    // had, Chosen for a weekday and Weekend for a weekend day; selecting the current one again or
    // passing null keeps the selection as it is.
    CalendarLogic logic;
    auto months = logic.reloadCalendarView(on(2015, 9, 1), std::nullopt, 30);
    const auto& september = months[0];
    auto tuesday = september[3];   // 1 September
    auto saturday = september[7];  // 5 September
    logic.selectLogic(tuesday);
    EXPECT_EQ(tuesday->style, CalendarDayModel::Selected);
    logic.selectLogic(saturday);
    EXPECT_EQ(saturday->style, CalendarDayModel::Selected);
    EXPECT_EQ(tuesday->style, CalendarDayModel::Chosen);
    logic.selectLogic(tuesday);
    EXPECT_EQ(saturday->style, CalendarDayModel::Weekend);
    EXPECT_EQ(logic.selectcalendarDay, tuesday);
    logic.selectLogic(tuesday);  // already selected: nothing changes
    EXPECT_EQ(tuesday->style, CalendarDayModel::Selected);
    logic.selectLogic(nullptr);
    EXPECT_EQ(logic.selectcalendarDay, tuesday);
}

TEST(CalendarDayModel, TextFormAndEquality)
{
    // calendarDayWithYear gives a bare record, Filler with week 0 until a grid sets them, and
    // isEqualTo compares the date, so two records of the same day match.
    auto record = CalendarDayModel::calendarDayWithYear(2015, 9, 1);
    EXPECT_EQ(record->toString(), "2015-09-01");
    EXPECT_EQ(record->style, CalendarDayModel::Filler);
    EXPECT_EQ(record->week, 0u);
    EXPECT_TRUE(record->isEqualTo(*CalendarDayModel::calendarDayWithYear(2015, 9, 1)));
    EXPECT_FALSE(record->isEqualTo(*CalendarDayModel::calendarDayWithYear(2015, 9, 2)));
}

TEST(CalendarDayModel, GetWeekNamesTheRecordsDayFromToday)
{
    // The clock is pinned so that getWeek names days relative to it: the same day, the next day,
    // or a weekday name further on, and a day that does not exist gets empty text; unpinning at
    // the end gives later tests the real time again.
    fnd::Date::setNowForTesting(*fnd::DateFormatter::parse("2015-09-01 10:00", "yyyy-MM-dd HH:mm"));
    EXPECT_EQ(CalendarDayModel::calendarDayWithYear(2015, 9, 1)->getWeek(), "今天");
    EXPECT_EQ(CalendarDayModel::calendarDayWithYear(2015, 9, 2)->getWeek(), "明天");
    EXPECT_EQ(CalendarDayModel::calendarDayWithYear(2015, 9, 6)->getWeek(), "周日");
    EXPECT_EQ(CalendarDayModel::calendarDayWithYear(2015, 2, 30)->getWeek(), "");  // no such day
    fnd::Date::setNowForTesting(std::nullopt);
}
