// Checks every day of the lunar year table, 1921 to 2100, against ICU's Chinese calendar.
#include "Classes/SchoolClass/CalendarLogic.h"

#include <gtest/gtest.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono;

namespace {

const char* const monthNames[] = {"正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "腊"};
const char* const dayNames[] = {"初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
                                "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
                                "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

std::string icuLunarText(icu::Calendar& chinese, sys_days day)
{
    UErrorCode status = U_ZERO_ERROR;
    chinese.setTime(double(duration_cast<milliseconds>(day.time_since_epoch()).count()) + 12 * 3600e3, status);
    const int month = chinese.get(UCAL_MONTH, status);
    const bool leap = chinese.get(UCAL_IS_LEAP_MONTH, status) != 0;
    const int date = chinese.get(UCAL_DATE, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return std::string(leap ? "闰" : "") + monthNames[month] + "-" + dayNames[date - 1];
}

struct DayRange {
    sys_days first, last;
};

constexpr sys_days on(int y, unsigned m, unsigned d)
{
    return sys_days(year{y} / month{m} / day{d});
}

// Where the table and ICU disagree; each range is the days named differently. ICU's new moons
// are a few minutes off, so a new moon within minutes of midnight in China (UTC+8) starts the
// month on the wrong day there; the table follows the exact new moon (about the time given).
const DayRange knownDisagreements[] = {
    {on(1954, 2, 3), on(1954, 3, 4)},    // 3 Feb 1954 23:55: Spring Festival 3 Feb, ICU 4 Feb
    {on(1955, 2, 22), on(1955, 3, 23)},  // 22 Feb 1955 23:54: second month
    {on(1999, 1, 17), on(1999, 2, 15)},  // 17 Jan 1999 23:46: twelfth month of 1998
    {on(2012, 8, 17), on(2012, 9, 15)},  // 17 Aug 2012 23:54: seventh month
    {on(2018, 11, 7), on(2018, 12, 6)},  // 8 Nov 2018 00:02: tenth month, ICU a day early
    {on(2027, 2, 6), on(2027, 3, 7)},    // 6 Feb 2027 23:56: Spring Festival 6 Feb, ICU 7 Feb
    {on(2030, 2, 2), on(2030, 3, 3)},    // 3 Feb 2030 00:07: Spring Festival 3 Feb, ICU 2 Feb
    {on(2057, 9, 28), on(2057, 10, 27)}, // 28 Sep 2057 23:57: ninth month
    {on(2070, 3, 12), on(2070, 4, 10)},  // 12 Mar 2070 23:52: second month
    // The leap month one month apart (a principal solar term near midnight): the table keeps
    // the leap fifth month of 1922 and the leap sixth of 1987; ICU has the sixth and seventh.
    {on(1922, 6, 25), on(1922, 8, 22)},
    {on(1987, 7, 26), on(1987, 9, 22)},
};

bool isKnownDisagreement(sys_days day)
{
    for (const auto& range : knownDisagreements)
        if (day >= range.first && day <= range.last) return true;
    return false;
}

}  // namespace

TEST(LunarTable, AgreesWithIcuChineseCalendarFrom1921To2100)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh@calendar=chinese"), status));
    ASSERT_TRUE(U_SUCCESS(status));

    const sys_days first = year{1921} / February / 8, last = year{2101} / January / 28;
    std::vector<sys_days> unexpected;
    int checked = 0;
    for (sys_days day = first; day <= last; day += days{1}) {
        const year_month_day ymd(day);
        const std::string ours = CalendarLogic::LunarForSolarYear(int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()));
        const std::string icu = icuLunarText(*chinese, day);
        ++checked;
        if (ours != icu && !isKnownDisagreement(day)) {
            unexpected.push_back(day);
            if (unexpected.size() <= 400)
                ADD_FAILURE() << int(ymd.year()) << '-' << unsigned(ymd.month()) << '-' << unsigned(ymd.day())
                              << ": table " << ours << ", ICU " << icu;
        }
    }
    EXPECT_EQ(checked, (last - first).count() + 1);
    EXPECT_TRUE(unexpected.empty());
}
