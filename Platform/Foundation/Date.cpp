/*
 * Returns the current instant from the system clock unless a test has pinned one; the pin lives in
 * a function-local static, and both reading and setting it go through one mutex.
 */
#include "Platform/Foundation/Date.h"

#include <chrono>
#include <mutex>

namespace fnd {
namespace {

std::mutex& pinMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<Date>& pinnedNow() {
    static std::optional<Date> pinned;
    return pinned;
}

}  // namespace

Date Date::now() {
    {
        std::lock_guard lock(pinMutex());
        if (pinnedNow()) return *pinnedNow();
    }
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date(std::chrono::duration<double>(since).count());
}

void Date::setNowForTesting(std::optional<Date> pinned) {
    std::lock_guard lock(pinMutex());
    pinnedNow() = pinned;
}

}  // namespace fnd
