// Measuring frames on a monotonic clock.
#include "engine/sdl/FrameClock.h"

#include <algorithm>
#include <chrono>

namespace zen {

FrameClock::FrameClock(Source source) : source_(std::move(source)) {
    if (!source_) {
        source_ = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    restart();
}

void FrameClock::restart() { last_ = source_(); }

double FrameClock::tick() {
    const double now = source_();
    const double elapsed = now - last_;
    last_ = now;
    // A source that stalls or goes back (a test's, a broken one) must not run the clock back.
    if (!(elapsed > 0)) return 0;
    return std::min(elapsed, kMaxStep);
}

}  // namespace zen
