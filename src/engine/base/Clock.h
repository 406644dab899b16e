// The one place that reads the wall clock: "now" and local midnight, replaceable in tests.
#pragma once

#include <ctime>
#include <functional>

namespace zen {

class Clock {
public:
    using NowSource = std::function<double()>;

    // Seconds since 1970 (UTC), with sub-second precision.
    static double now();
    // Seconds since 1970 of the local midnight that starts the day containing `t`.
    static double localMidnight(double t);
    // Local midnight of today (according to now()).
    static double todayMidnight() { return localMidnight(now()); }
    // Broken-down local time of `t`.
    static std::tm localTime(double t);

    // Replaces the time source (tests); an empty function restores the system clock.
    static void setNowSource(NowSource source);
    static void resetNowSource() { setNowSource(nullptr); }
};

}  // namespace zen
