/*
 * Builds the month grids of the course calendar and gives each day its lunar name.
 * reloadCalendarView stores the course period [today, before) in members. It then fills one grid
 * for each month the period touches, with leading fillers, the month's own days and trailing
 * fillers. changStyle reads that period, so it must run only after today and before are set. Lunar
 * names come from walking LunarYearTable month by month from lunarTableStart, and selectLogic
 * moves the single Selected mark between shared records.
 */
#include "Classes/SchoolClass/CalendarLogic.h"

#include "Classes/SchoolClass/LunarYearTable.h"

#include <ctime>
#include <string_view>

using namespace std::chrono;

namespace {

constexpr std::string_view lunarMonthNames[] = {
    "*", "正", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "腊"};

constexpr std::string_view lunarDayNames[] = {
    "*",    "初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
    "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
    "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"};

struct NamedDay {
    std::string_view month, day, name;
};

constexpr NamedDay lunarFestivals[] = {
    {"正", "初一", "春节"}, {"正", "十五", "元宵"}, {"二", "初二", "龙抬头"}, {"五", "初五", "端午"},
    {"七", "初七", "七夕"}, {"八", "十五", "中秋"}, {"九", "初九", "重阳"},   {"腊", "初八", "腊八"},
    {"腊", "廿四", "小年"}, {"腊", "三十", "除夕"},
};

struct SolarHoliday {
    unsigned month, day;
    std::string_view name;
};

constexpr SolarHoliday solarHolidays[] = {
    {1, 1, "元旦"},   {2, 14, "情人节"}, {3, 8, "妇女节"},  {5, 1, "劳动节"},  {6, 1, "儿童节"},
    {8, 1, "建军节"}, {9, 10, "教师节"}, {10, 1, "国庆节"}, {11, 1, "植树节"}, {11, 11, "光棍节"},
};

// The first day of lunar year 1921.
constexpr sys_days lunarTableStart = year{1921} / February / 8;

// 1 (Sunday) to 7 (Saturday).
uint64_t weekdayNumber(CalendarLogic::Date date)
{
    // c_encoding is 0 for Sunday, so Sunday maps to 1 and Saturday to 7.
    return weekday(sys_days(date)).c_encoding() + 1;
}

CalendarLogic::Date firstOfMonth(CalendarLogic::Date date)
{
    return date.year() / date.month() / 1;
}

CalendarLogic::Date lastOfMonth(CalendarLogic::Date date)
{
    return year_month_day(date.year() / date.month() / last);
}

}  // namespace

CalendarLogic::Date CalendarLogic::localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} / day{unsigned(local.tm_mday)};
}

std::vector<CalendarLogic::CalendarMonth> CalendarLogic::reloadCalendarView(std::optional<Date> startDate,
                                                                            std::optional<Date> selectDate,
                                                                            int32_t needDays)
{
    (void)selectDate;
    today = startDate.value_or(localToday());
    // before is the first day after the course period. For example, needDays 15 from the 20th of a
    // 31-day month gives the 4th of the next month.
    before = year_month_day(sys_days(today) + days{needDays});

    // This is the number of months from today's month to before's month: 1 in that example, so two
    // grids are built. A negative needDays that reaches into an earlier month gives an empty
    // result.
    const int monthCount = (int(before.year()) - int(today.year())) * 12 +
                           int(unsigned(before.month())) - int(unsigned(today.month()));
    std::vector<CalendarMonth> grid;
    if (monthCount < 0) return grid;

    for (int i = 0; i <= monthCount; ++i) {
        // The first of the month moved by i months: a day the target month lacks never
        // pushes the date into the month after it.
        const Date dateInMonth = firstOfMonth(today) + months{i};
        CalendarMonth array;
        calculateDaysInPreviousMonthWithDate(dateInMonth, array);
        calculateDaysInCurrentMonthWithDate(dateInMonth, array);
        calculateDaysInFollowingMonthWithDate(dateInMonth, array);
        grid.push_back(std::move(array));
    }
    return grid;
}

void CalendarLogic::calculateDaysInPreviousMonthWithDate(Date dateInMonth, CalendarMonth& array)
{
    // Fillers before the 1st make each grid start on a Sunday. A 1st on a Wednesday (4) adds three
    // days of the previous month, oldest first.
    const uint64_t leading = weekdayNumber(firstOfMonth(dateInMonth)) - 1;
    const sys_days first = sys_days(firstOfMonth(dateInMonth));
    for (uint64_t back = leading; back > 0; --back) {
        const Date filler = year_month_day(first - days{back});
        // Fillers carry only their date, with week 0 and style Filler.
        array.push_back(CalendarDayModel::calendarDayWithYear(int(filler.year()), unsigned(filler.month()),
                                                              unsigned(filler.day())));
    }
}

void CalendarLogic::calculateDaysInCurrentMonthWithDate(Date dateInMonth, CalendarMonth& array)
{
    const unsigned dayCount = unsigned(lastOfMonth(dateInMonth).day());
    for (unsigned d = 1; d <= dayCount; ++d) {
        auto record = CalendarDayModel::calendarDayWithYear(int(dateInMonth.year()), unsigned(dateInMonth.month()), d);
        record->week = weekdayNumber(record->date());
        // The lunar pass runs before changStyle, so a solar holiday on the same day overwrites a
        // lunar festival name.
        LunarForSolarYear(*record);
        changStyle(*record);
        array.push_back(std::move(record));
    }
}

void CalendarLogic::calculateDaysInFollowingMonthWithDate(Date dateInMonth, CalendarMonth& array)
{
    // Fillers after the last day complete the Saturday column. A last day on a Thursday (5) adds
    // two; one on a Saturday adds none.
    const uint64_t trailing = 7 - weekdayNumber(lastOfMonth(dateInMonth));
    const sys_days last = sys_days(lastOfMonth(dateInMonth));
    for (uint64_t ahead = 1; ahead <= trailing; ++ahead) {
        const Date filler = year_month_day(last + days{ahead});
        array.push_back(CalendarDayModel::calendarDayWithYear(int(filler.year()), unsigned(filler.month()),
                                                              unsigned(filler.day())));
    }
}

void CalendarLogic::changStyle(CalendarDayModel& record) const
{
    const Date date = record.date();
    // The period is half-open, so before itself and every day outside the period are Ordinary.
    if (date >= today && date < before)
        record.style = (record.week == 1 || record.week == 7) ? CalendarDayModel::Weekend : CalendarDayModel::Chosen;
    else
        record.style = CalendarDayModel::Ordinary;

    for (const auto& holiday : solarHolidays) {
        if (record.month == holiday.month && record.day == holiday.day) {
            record.holiday = holiday.name;
            break;
        }
    }
}

void CalendarLogic::LunarForSolarYear(CalendarDayModel& record)
{
    const std::string lunar = LunarForSolarYear(int32_t(record.year), int32_t(record.month), int32_t(record.day));
    const auto dash = lunar.find('-');
    if (dash == std::string::npos) {
        // A day with no lunar conversion gets no lunar name and keeps any holiday it already had.
        record.Chinese_calendar.clear();
        return;
    }
    const std::string_view monthName = std::string_view(lunar).substr(0, dash);
    const std::string_view dayName = std::string_view(lunar).substr(dash + 1);
    record.Chinese_calendar = dayName;
    // A festival must match both the month and the day name. Leap months carry the 闰 prefix, so
    // their days never match.
    for (const auto& festival : lunarFestivals) {
        if (monthName == festival.month && dayName == festival.day) {
            record.holiday = festival.name;
            break;
        }
    }
}

std::string CalendarLogic::LunarForSolarYear(int32_t yearValue, int32_t monthValue, int32_t dayValue)
{
    // Months or days out of range, days that do not exist and days before lunarTableStart all give
    // an empty string.
    if (monthValue < 1 || monthValue > 12 || dayValue < 1 || dayValue > 31) return {};
    const year_month_day date = year{yearValue} / month{unsigned(monthValue)} / day{unsigned(dayValue)};
    if (!date.ok()) return {};

    // Day 1 is the first day of lunar 1921. Counted on the real calendar, so that the
    // century year 2100, which is not a leap year, is counted right.
    int64_t dayNumber = (sys_days(date) - lunarTableStart).count() + 1;
    if (dayNumber < 1) return {};

    for (int lunarYear = LunarYearTable::firstYear; lunarYear <= LunarYearTable::lastYear; ++lunarYear) {
        const uint32_t code = LunarYearTable::code(lunarYear);
        // A code of at least 0xFFF is read as a year with a leap month, so it has 13 months
        // instead of 12; k is the bit of the first month.
        const bool hasLeapMonth = code >= 0xFFF;
        const int k = hasLeapMonth ? 12 : 11;
        for (int n = k; n >= 0; --n) {
            // Bit n set makes month k - n 30 days long, otherwise it has 29. Whole months are
            // subtracted until dayNumber falls inside one, which leaves it between 1 and 30 as an
            // index into lunarDayNames.
            const int64_t length = 29 + ((code >> n) & 1);
            if (dayNumber > length) {
                dayNumber -= length;
                continue;
            }
            const int x = k - n;
            std::string monthName;
            if (!hasLeapMonth) {
                monthName = lunarMonthNames[x + 1];
            } else {
                // code >> 16 gives the month the leap month follows. With 4, x from 0 to 3 names 正
                // to 四, x 4 names 闰四, and later months use index x, so x 5 names 五.
                const int leapFollows = int(code >> 16);
                if (leapFollows < 1 || leapFollows > 12) return {};
                if (x == leapFollows)
                    monthName = "闰" + std::string(lunarMonthNames[x]);
                else if (x > leapFollows)
                    monthName = lunarMonthNames[x];
                else
                    monthName = lunarMonthNames[x + 1];
            }
            return monthName + "-" + std::string(lunarDayNames[dayNumber]);
        }
    }
    return {};  // after the last day of lunar 2100
}

void CalendarLogic::selectLogic(const std::shared_ptr<CalendarDayModel>& record)
{
    // A null record or the one already selected changes nothing.
    if (!record || record->style == CalendarDayModel::Selected) return;
    record->style = CalendarDayModel::Selected;
    // The previous selection goes back to Weekend or Chosen by its weekday, whatever style it had
    // before it was selected.
    if (selectcalendarDay)
        selectcalendarDay->style = (selectcalendarDay->week == 1 || selectcalendarDay->week == 7)
                                       ? CalendarDayModel::Weekend
                                       : CalendarDayModel::Chosen;
    selectcalendarDay = record;
}
