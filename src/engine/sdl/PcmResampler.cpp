// Changes the playback rate of decoded sound by resampling, so a pitched effect is just another buffer.
#include "engine/sdl/PcmResampler.h"

#include <algorithm>
#include <cmath>

namespace zen {
namespace {

// Both public overloads hand their buffer to this one template, which walks the output frames,
// works out a fractional source position for each, and blends the two neighbouring source frames
// channel by channel. Nothing is kept between calls.
template <typename T>
std::vector<T> resampleFrames(const T* in, size_t frames, int channels, float pitch) {
    std::vector<T> out;
    // Written as a negated comparison so that a NaN pitch is rejected too.
    if (!in || frames == 0 || channels <= 0 || !(pitch > 0.f)) return out;
    const size_t outFrames = std::max<size_t>(1, size_t(double(frames) / pitch));
    out.resize(outFrames * size_t(channels));
    for (size_t f = 0; f < outFrames; ++f) {
        const double src = double(f) * pitch;
        const size_t i0 = std::min(size_t(src), frames - 1);
        // At the last source frame both indices coincide, so the blend gives that sample whatever
        // t is. With 4 frames at pitch 1.5, output frame 1 reads position 1.5, halfway between
        // frames 1 and 2.
        const size_t i1 = std::min(i0 + 1, frames - 1);
        const double t = src - double(i0);
        for (int c = 0; c < channels; ++c) {
            const double a = in[i0 * channels + c], b = in[i1 * channels + c];
            const double v = a + (b - a) * t;
            if constexpr (std::is_integral_v<T>)
                out[f * channels + c] = T(std::clamp(std::lround(v), -32768L, 32767L));
            else
                out[f * channels + c] = T(v);
        }
    }
    return out;
}

}  // namespace

std::vector<int16_t> PcmResampler::resample(const int16_t* in, size_t frames, int channels,
                                            float pitch) {
    return resampleFrames(in, frames, channels, pitch);
}

std::vector<float> PcmResampler::resample(const float* in, size_t frames, int channels,
                                          float pitch) {
    return resampleFrames(in, frames, channels, pitch);
}

}  // namespace zen
