#pragma once
// An absolute instant: seconds since 1970-01-01 00:00:00 UTC, as the phone's date type.

#include <compare>
#include <optional>

namespace fnd {

class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

    // The current time, or the time pinned by setNowForTesting().
    static Date now();
    // Tests pin "now" to a fixed instant; nullopt returns to the system clock.
    static void setNowForTesting(std::optional<Date> pinned);

    constexpr double timeIntervalSince1970() const { return seconds_; }
    constexpr Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }
    constexpr double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double seconds_ = 0;
};

}  // namespace fnd
