// Where an animated GIF is in time: per-frame delays, the clock, and the frame due now.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/resources/GifImage.h"

class GifPlayhead {
public:
    // Frames faster than this play at kDefaultDelayMs, as browsers do with "as fast as possible".
    static constexpr double kMinDelayMs = 60.0;
    static constexpr double kDefaultDelayMs = 50.0;
    // A longer step is a pause of the whole game, not time the animation should skip over.
    static constexpr double kMaxStepSeconds = 1.0;

    explicit GifPlayhead(const zen::GifImage& image);

    // The delay a frame plays for, in milliseconds.
    static double delayOf(const zen::GifFrame& frame);

    // Moves the clock by dt seconds and returns the frame due then.
    size_t advance(double dtSeconds);
    size_t frameAt(double timeMs) const;

    double totalMs() const { return totalMs_; }
    double timeMs() const { return timeMs_; }
    const std::vector<double>& delays() const { return delaysMs_; }

private:
    std::vector<double> delaysMs_;
    std::vector<double> cumulativeMs_;
    double totalMs_ = 0;
    double timeMs_ = 0;
};
