// The one place that reads the wall clock: "now" and local midnight, replaceable in tests.
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>
#include <mutex>

namespace zen {

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

Clock::NowSource& source() {
    static Clock::NowSource s;
    return s;
}

double systemNow() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
}

}  // namespace

double Clock::now() {
    NowSource s;
    {
        std::lock_guard<std::mutex> lock(sourceMutex());
        s = source();
    }
    return s ? s() : systemNow();
}

std::tm Clock::localTime(double t) {
    std::time_t secs = static_cast<std::time_t>(std::floor(t));
    std::tm out{};
    localtime_r(&secs, &out);
    return out;
}

double Clock::localMidnight(double t) {
    std::tm day = localTime(t);
    day.tm_hour = 0;
    day.tm_min = 0;
    day.tm_sec = 0;
    day.tm_isdst = -1;  // let the C library decide whether midnight is in summer time
    return static_cast<double>(std::mktime(&day));
}

void Clock::setNowSource(NowSource s) {
    std::lock_guard<std::mutex> lock(sourceMutex());
    source() = std::move(s);
}

}  // namespace zen
