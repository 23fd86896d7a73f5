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

// Where the table's older rows (1921-2020) and ICU disagree. The rows from 2021 on come from
// ICU and agree everywhere. Each range is the days named differently.
const DayRange knownDisagreements[] = {
    // A new moon near midnight: the table and ICU start a month one day apart.
    {on(1954, 2, 3), on(1954, 3, 4)},    // table: lunar 1954 starts 3 Feb; ICU: 4 Feb
    {on(1955, 2, 22), on(1955, 3, 23)},  // second month of 1955: table 22 Feb, ICU 23 Feb
    {on(1999, 1, 17), on(1999, 2, 15)},  // twelfth month of 1998: table 17 Jan, ICU 18 Jan
    {on(2012, 8, 17), on(2012, 9, 15)},  // seventh month of 2012: table 17 Aug, ICU 18 Aug
    {on(2018, 11, 7), on(2018, 12, 6)},  // tenth month of 2018: table 8 Nov, ICU 7 Nov
    // A principal solar term near midnight: the leap month one month apart.
    {on(1922, 6, 25), on(1922, 8, 22)},  // table: leap fifth month; ICU: leap sixth
    {on(1987, 7, 26), on(1987, 9, 22)},  // table: leap sixth month; ICU: leap seventh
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
