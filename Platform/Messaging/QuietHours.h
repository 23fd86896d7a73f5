/*
 * A window of spanMinutes minutes that starts at a time of day.
 */
#pragma once

#include <string>

namespace im {

struct QuietHours {
    std::string startTime;  // "HH:mm:ss"
    int spanMinutes = 0;    // 1 to 1439

    bool operator==(const QuietHours&) const = default;
};

}  // namespace im
