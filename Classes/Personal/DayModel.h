#pragma once
// One cell of the sign-in calendar: a day of the month shown (style 1, today 2) with the run
// length of its sign-in (0 without one), or a blank filler of the month before (style 0).

#include <cstdint>
#include <string>

#include "Classes/Other/BaseModel.h"
#include "Platform/Foundation/Date.h"

class DayModel : public BaseModel {
public:
    enum Style : int64_t { Filler = 0, Ordinary = 1, Today = 2 };

    static DayModel calendarDayWithYear(uint64_t year, uint64_t month, uint64_t day);

    // The day at 00:00 in the current calendar (the epoch for a day that does not exist).
    fnd::Date date() const;
    bool isEqualTo(const DayModel& other) const;

    uint64_t year = 0;
    uint64_t month = 0;
    uint64_t day = 0;
    uint64_t week = 0;
    int64_t style = Filler;
    int32_t resultCount = 0;  // the run length recorded for the day; 0: not signed in
    int32_t ciContinuousNumber = 0;
    std::string ciCreateTime;
};
