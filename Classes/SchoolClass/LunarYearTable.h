#pragma once

#include <cstdint>

// Lunar years 1921 to 2100, one code per year: bit n of the lowest 12 bits (13 in a year with
// a leap month) is 1 for a 30-day month, the first month in the highest of those bits; the
// bits from 16 up give the month that the leap month follows. A code of 0xFFF or more marks
// a 13-month year.
class LunarYearTable {
public:
    static constexpr int firstYear = 1921;
    static constexpr int lastYear = 2100;

    // The code of a lunar year, or 0 outside the table.
    static uint32_t code(int lunarYear);
};
