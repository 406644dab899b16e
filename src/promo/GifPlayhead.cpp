// Where an animated GIF is in time: per-frame delays, the clock, and the frame due now.
#include "promo/GifPlayhead.h"

#include <algorithm>
#include <cmath>

// Turns the frames' delays into running end times, then moves a clock that wraps at the total and
// looks up the due frame in those times. The end times must rise for the binary search in frameAt,
// and they do because delayOf returns at least 50 ms.
GifPlayhead::GifPlayhead(const zen::GifImage& image) {
    for (const zen::GifFrame& frame : image.frames) {
        delaysMs_.push_back(delayOf(frame));
        totalMs_ += delaysMs_.back();
        cumulativeMs_.push_back(totalMs_);
    }
}

double GifPlayhead::delayOf(const zen::GifFrame& frame) {
    if (!frame.hasControl) return kDefaultDelayMs;
    const double ms = frame.delayCentiseconds * 10.0;
    return ms < kMinDelayMs ? kDefaultDelayMs : ms;
}

size_t GifPlayhead::advance(double dtSeconds) {
    // Written as a negation so that NaN is refused too; a refused step leaves the clock where it
    // was.
    if (!(dtSeconds >= 0) || dtSeconds > kMaxStepSeconds) return frameAt(timeMs_);
    timeMs_ += dtSeconds * 1000.0;
    if (totalMs_ > 0 && timeMs_ > totalMs_) timeMs_ = std::fmod(timeMs_, totalMs_);
    return frameAt(timeMs_);
}

size_t GifPlayhead::frameAt(double timeMs) const {
    if (cumulativeMs_.empty()) return 0;
    // With ends at 100 and 200, time 100 still gives frame 0 and time 150 gives frame 1.
    const auto due = std::lower_bound(cumulativeMs_.begin(), cumulativeMs_.end(), timeMs);
    if (due == cumulativeMs_.end()) return cumulativeMs_.size() - 1;
    return static_cast<size_t>(due - cumulativeMs_.begin());
}
