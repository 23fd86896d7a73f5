// Writes the lunar year codes of 2021 to 2100 (Classes/SchoolClass/LunarYearCodes2021to2100.inc)
// from ICU's Chinese calendar, in the encoding of the lunar year table: bit n of the lowest 12
// (or 13) bits is 1 for a 30-day month, the first month in the highest bit; in a year with a
// leap month, the bits from 16 up hold its position (the leap month follows that month).
// ICU's new moons can be several minutes off; where one falls near midnight in China, ICU
// starts the month on the wrong day (Spring Festival 2027 and 2030, for instance). So each
// month's first day is taken from the new moon computed with the full series of Meeus,
// Astronomical Algorithms ch. 49 (accurate to seconds), in China time (UTC+8); ICU still
// gives the month numbers and the leap months.
// Prints the codes of every year from 1921 on stderr, so the older rows can be compared.
// Build and run with tools/tables/generate.
#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

struct LunarMonth {
    int month = 0;  // ICU month, 0-based
    bool leap = false;
    std::chrono::sys_days firstDay;
    int length = 0;
};

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// Julian Ephemeris Day of the new moon of lunation k (k = 0: 6 January 2000).
double newMoonJde(double k)
{
    const double T = k / 1236.85;
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * T * T - 0.000000150 * T * T * T +
                 0.00000000073 * T * T * T * T;
    const double E = 1 - 0.002516 * T - 0.0000074 * T * T;
    const double M = radians(2.5534 + 29.10535670 * k - 0.0000014 * T * T - 0.00000011 * T * T * T);
    const double Mp = radians(201.5643 + 385.81693528 * k + 0.0107582 * T * T + 0.00001238 * T * T * T -
                              0.000000058 * T * T * T * T);
    const double F = radians(160.7108 + 390.67050284 * k - 0.0016118 * T * T - 0.00000227 * T * T * T +
                             0.000000011 * T * T * T * T);
    const double O = radians(124.7746 - 1.56375588 * k + 0.0020672 * T * T + 0.00000215 * T * T * T);
    using std::sin;
    jde += -0.40720 * sin(Mp) + 0.17241 * E * sin(M) + 0.01608 * sin(2 * Mp) + 0.01039 * sin(2 * F) +
           0.00739 * E * sin(Mp - M) - 0.00514 * E * sin(Mp + M) + 0.00208 * E * E * sin(2 * M) -
           0.00111 * sin(Mp - 2 * F) - 0.00057 * sin(Mp + 2 * F) + 0.00056 * E * sin(2 * Mp + M) -
           0.00042 * sin(3 * Mp) + 0.00042 * E * sin(M + 2 * F) + 0.00038 * E * sin(M - 2 * F) -
           0.00024 * E * sin(2 * Mp - M) - 0.00017 * sin(O) - 0.00007 * sin(Mp + 2 * M) +
           0.00004 * sin(2 * Mp - 2 * F) + 0.00004 * sin(3 * M) + 0.00003 * sin(Mp + M - 2 * F) +
           0.00003 * sin(2 * Mp + 2 * F) - 0.00003 * sin(Mp + M + 2 * F) + 0.00003 * sin(Mp - M + 2 * F) -
           0.00002 * sin(Mp - M - 2 * F) - 0.00002 * sin(3 * Mp + M) + 0.00002 * sin(4 * Mp);
    const double planetary[][2] = {
        {325, 299.77 + 0.107408 * k - 0.009173 * T * T}, {165, 251.88 + 0.016321 * k},
        {164, 251.83 + 26.651886 * k}, {126, 349.42 + 36.412478 * k}, {110, 84.66 + 18.206239 * k},
        {62, 141.74 + 53.303771 * k},  {60, 207.14 + 2.453732 * k},   {56, 154.84 + 7.306860 * k},
        {47, 34.52 + 27.261239 * k},   {42, 207.19 + 0.121824 * k},   {40, 291.34 + 1.844379 * k},
        {37, 161.72 + 24.198154 * k},  {35, 239.56 + 25.513099 * k},  {23, 331.55 + 3.592518 * k},
    };
    for (const auto& term : planetary) jde += term[0] * 1e-6 * sin(radians(term[1]));
    return jde;
}

// Terrestrial minus universal time in seconds (Espenak and Meeus polynomials).
double deltaTSeconds(double y)
{
    if (y < 1941) { const double t = y - 1920; return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t; }
    if (y < 1961) { const double t = y - 1950; return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547; }
    if (y < 1986) { const double t = y - 1975; return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718; }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (y < 2050) { const double t = y - 2000; return 62.92 + 0.32217 * t + 0.005589 * t * t; }
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

// The day in China time (UTC+8) of the new moon nearest to a day.
std::chrono::sys_days newMoonDayNear(std::chrono::sys_days day)
{
    using namespace std::chrono;
    const double sinceJan2000 = double((day - sys_days(year{2000} / January / 6)).count());
    const double k = std::round(sinceJan2000 / 29.530588861);
    const double jde = newMoonJde(k);
    const double year = 2000 + (jde - 2451545.0) / 365.25;
    const double chinaDays = jde - deltaTSeconds(year) / 86400.0 + 8.0 / 24.0;
    // Julian Day 2440587.5 is 1970-01-01 00:00.
    return sys_days(days(int64_t(std::floor(chinaDays - 2440587.5))));
}

uint32_t encode(const std::vector<LunarMonth>& months)
{
    uint32_t code = 0;
    uint32_t leapPosition = 0;
    const size_t count = months.size();
    for (size_t i = 0; i < count; ++i) {
        if (months[i].length == 30) code |= 1u << (count - 1 - i);
        if (months[i].leap) leapPosition = uint32_t(i);
    }
    return code | (leapPosition << 16);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_lunar_year_codes <output.inc>\n";
        return 2;
    }
    using namespace std::chrono;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh@calendar=chinese"), status));
    if (U_FAILURE(status)) {
        std::cerr << "no Chinese calendar: " << u_errorName(status) << "\n";
        return 1;
    }

    // Walk every day; a lunar year starts on the first day of a month 1 that is not a leap month.
    std::map<int, std::vector<LunarMonth>> years;  // keyed by the Gregorian year of its new year
    int currentYear = 0;
    const sys_days firstDay = year{1921} / January / 1, lastDay = year{2101} / December / 31;
    for (sys_days day = firstDay; day <= lastDay; day += days{1}) {
        const double noon = double(duration_cast<milliseconds>(day.time_since_epoch()).count()) + 12 * 3600 * 1000.0;
        chinese->setTime(noon, status);
        const int month = chinese->get(UCAL_MONTH, status);
        const bool leap = chinese->get(UCAL_IS_LEAP_MONTH, status) != 0;
        const int date = chinese->get(UCAL_DATE, status);
        if (U_FAILURE(status)) {
            std::cerr << "ICU failed: " << u_errorName(status) << "\n";
            return 1;
        }
        if (date == 1 && month == 0 && !leap) {
            currentYear = int(year_month_day(day).year());
            years[currentYear];
        }
        if (currentYear == 0) continue;
        auto& months = years[currentYear];
        if (date == 1) months.push_back({month, leap, day, 0});
    }

    // Month lengths from the new-moon days.
    std::vector<LunarMonth*> all;
    for (auto& [y, months] : years)
        for (auto& m : months) all.push_back(&m);
    for (auto* m : all) {
        const sys_days exact = newMoonDayNear(m->firstDay);
        if (exact != m->firstDay) {
            const year_month_day icuDay(m->firstDay), newMoon(exact);
            std::cerr << "month starting " << int(icuDay.year()) << '-' << unsigned(icuDay.month()) << '-'
                      << unsigned(icuDay.day()) << " in ICU starts " << unsigned(newMoon.month()) << '-'
                      << unsigned(newMoon.day()) << '\n';
            if (exact - m->firstDay > days{1} || m->firstDay - exact > days{1}) return 1;
            m->firstDay = exact;
        }
    }
    for (size_t i = 0; i + 1 < all.size(); ++i) all[i]->length = int((all[i + 1]->firstDay - all[i]->firstDay).count());

    std::ofstream out(argv[1]);
    out << "// Generated by tools/tables/make_lunar_year_codes from ICU's Chinese calendar.\n"
           "// Do not edit by hand; run tools/tables/generate. Lunar years 2021 to 2100.\n";
    for (int y = 1921; y <= 2100; ++y) {
        const uint32_t code = encode(years.at(y));
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", code);
        std::cerr << y << ' ' << text << '\n';
        if (y >= 2021) out << "    " << text << ",  // " << y << '\n';
    }
    return out ? 0 : 1;
}
