#include "Platform/Foundation/DateFormatter.h"

#include <memory>

#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace fnd {
namespace {

// ICU formats are not thread-safe and follow the default zone of their creation: each call
// builds its own.
std::unique_ptr<icu::SimpleDateFormat> makeFormat(const std::string& pattern, const std::string& locale,
                                                  const std::string& timeZone) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                          icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    icu::TimeZone* zone = timeZone.empty() ? icu::TimeZone::createDefault()
                                           : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone));
    auto* calendar = new icu::GregorianCalendar(zone, icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status)) {
        delete calendar;
        return nullptr;
    }
    calendar->setGregorianChange(-1e300, status);
    format->adoptCalendar(calendar);
    format->setLenient(false);
    return format;
}

}  // namespace

DateFormatter::DateFormatter(std::string pattern, std::string locale, std::string timeZone)
    : pattern_(std::move(pattern)), locale_(std::move(locale)), timeZone_(std::move(timeZone)) {}

std::string DateFormatter::string(Date date) const {
    auto format = makeFormat(pattern_, locale_, timeZone_);
    if (!format) return {};
    icu::UnicodeString text;
    format->format(date.timeIntervalSince1970() * 1000.0, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::optional<Date> DateFormatter::date(std::string_view text) const {
    auto format = makeFormat(pattern_, locale_, timeZone_);
    if (!format || text.empty()) return std::nullopt;
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));

    icu::ParsePosition position(0);
    UDate millis = format->parse(input, position);
    if (position.getErrorIndex() < 0 && position.getIndex() == input.length()) return Date(millis / 1000.0);

    // A strict calendar refuses wall times that a DST change skips (midnight of some days in
    // some zones). Such a day is still a real day: read it leniently and keep the answer only
    // when it writes back to the very same text.
    format->setCalendarLenient(true);
    icu::ParsePosition again(0);
    millis = format->parse(input, again);
    if (again.getErrorIndex() >= 0 || again.getIndex() != input.length()) return std::nullopt;
    Date parsed(millis / 1000.0);
    if (string(parsed) != text) return std::nullopt;
    return parsed;
}

}  // namespace fnd
