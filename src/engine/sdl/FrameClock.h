// Real time between frames for a loop that feeds the Director, a long gap counted as a short one.
#pragma once

#include <functional>

namespace zen {

class FrameClock {
public:
    // A frame longer than this (a debugger stop, a stalled machine) counts as this long.
    static constexpr double kMaxStep = 0.25;
    // Seconds on a clock that never goes back; the default is std::chrono::steady_clock.
    using Source = std::function<double()>;

    explicit FrameClock(Source source = {});

    // The next tick measures from now (the first frame, the first one after a pause).
    void restart();
    // Seconds since the last tick (or restart), at most kMaxStep; 0 if the source went back.
    double tick();

private:
    Source source_;
    double last_ = 0;
};

}  // namespace zen
