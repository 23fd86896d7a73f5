#pragma once

#include <map>
#include <string>

namespace ui {

// A notice the app asks the phone to show (now, or at a time on the main loop's clock).
struct LocalNotification {
    std::string alertBody;
    std::string soundName;
    int applicationIconBadgeNumber = 0;
    double fireDate = 0;  // seconds on the main loop's clock; 0 = now
    std::map<std::string, std::string> userInfo;
};

}  // namespace ui
