#pragma once
// The process's time zone, used by every calendar and date formatter that names none.
// Starts as the system's zone (TZ); tests and the simulator set e.g. "Asia/Shanghai".

#include <string>

namespace fnd {

class TimeZone {
public:
    // Sets the default zone by its Olson name; false (and no change) for an unknown name.
    static bool setDefault(const std::string& olsonName);
    static std::string defaultName();
    // Seconds east of UTC at the given instant in the named zone (default zone when empty).
    static double secondsFromGMT(double secondsSince1970, const std::string& olsonName = "");
};

}  // namespace fnd
