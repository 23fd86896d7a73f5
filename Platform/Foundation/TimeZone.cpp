/*
 * Sets and reads ICU's process-wide default time zone, and gives a zone's UTC offset at a given
 * instant; each call builds its own icu::TimeZone.
 */
#include "Platform/Foundation/TimeZone.h"

#include <memory>

#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace fnd {

bool TimeZone::setDefault(const std::string& olsonName) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(olsonName)));
    // ICU returns its "unknown" zone, not null, for an unrecognized ID, so that zone is also
    // rejected and the default stays as it was.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return false;
    // adoptDefault takes ownership of the zone, hence release().
    icu::TimeZone::adoptDefault(zone.release());
    return true;
}

std::string TimeZone::defaultName() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    std::string name;
    id.toUTF8String(name);
    return name;
}

double TimeZone::secondsFromGMT(double secondsSince1970, const std::string& olsonName) {
    std::unique_ptr<icu::TimeZone> zone(olsonName.empty()
                                            ? icu::TimeZone::createDefault()
                                            : icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(olsonName)));
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU takes milliseconds, and false marks the time as UTC rather than local. raw is the
    // standard offset and dst the daylight-saving part, both in milliseconds.
    zone->getOffset(secondsSince1970 * 1000.0, false, raw, dst, status);
    // Example: raw 28800000 ms with no DST gives 28800 s. An ICU error gives 0.
    return U_SUCCESS(status) ? (raw + dst) / 1000.0 : 0.0;
}

}  // namespace fnd
