/*
 * A gtest fixture that fixes the default time zone and the first weekday for each date test. It
 * restores the saved zone and clears any injected "now" afterwards. It also builds and prints
 * dates with minute precision through at and text.
 */
#pragma once
// Dates in tests: Shanghai time, Sunday-first weeks, "now" back on the clock afterwards.

#include <gtest/gtest.h>

#include <string>

#include "Classes/Other/NSDate+WQCalendarLogic.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"

class ShanghaiDates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The zone is saved before it is changed so that TearDown can put it back for later tests.
        savedZone_ = fnd::TimeZone::defaultName();
        ASSERT_TRUE(fnd::TimeZone::setDefault("Asia/Shanghai"));
        NSDate_WQCalendarLogic::setDeviceFirstWeekday(1);
    }
    void TearDown() override
    {
        fnd::TimeZone::setDefault(savedZone_);
        // Tests that change the first weekday rely on this reset back to 1.
        NSDate_WQCalendarLogic::setDeviceFirstWeekday(1);
        fnd::Date::setNowForTesting(std::nullopt);
    }

    // "2015-09-01" or "2015-09-01 10:30".
    static fnd::Date at(const std::string& text)
    {
        // Texts longer than 10 characters carry a time; "2015-09-01" is exactly 10 characters, so
        // it takes the date-only pattern.
        auto date = fnd::DateFormatter::parse(text, text.size() > 10 ? "yyyy-MM-dd HH:mm" : "yyyy-MM-dd");
        // Text that does not parse throws, which fails the test instead of dereferencing an empty
        // optional.
        if (!date) throw std::invalid_argument(text);
        return *date;
    }
    static std::string text(fnd::Date date) { return fnd::DateFormatter::format(date, "yyyy-MM-dd HH:mm"); }

private:
    std::string savedZone_;
};
