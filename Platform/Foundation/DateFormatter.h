#pragma once
// Date formatting and strict parsing with ICU patterns ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss",
// "HH:mm", "MM月dd日", "EEEE"), Gregorian calendar, in the process's time zone unless another
// is named. The locale defaults to the device's, zh_CN ("EEEE" gives "星期一").

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Date.h"

namespace fnd {

class DateFormatter {
public:
    explicit DateFormatter(std::string pattern, std::string locale = "zh_CN", std::string timeZone = "");

    std::string string(Date date) const;
    // The instant the whole text names; nullopt when the text does not match the pattern
    // exactly or names no real date (2015-02-30, "2015/09/01" for "yyyy-MM-dd", trailing text).
    std::optional<Date> date(std::string_view text) const;

    const std::string& pattern() const { return pattern_; }

    // One-off conveniences.
    static std::string format(Date date, const std::string& pattern) { return DateFormatter(pattern).string(date); }
    static std::optional<Date> parse(std::string_view text, const std::string& pattern) {
        return DateFormatter(pattern).date(text);
    }

private:
    std::string pattern_;
    std::string locale_;
    std::string timeZone_;  // empty: the process's default zone at the time of each call
};

}  // namespace fnd
