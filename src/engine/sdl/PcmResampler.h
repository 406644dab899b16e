// Changes the playback rate of decoded sound by resampling, so a pitched effect is just another buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zen {

class PcmResampler {
public:
    // Interleaved frames of `channels` samples in, frames played `pitch` times as fast out
    // (linear interpolation; pitch 2 halves the length and raises the tone an octave).
    // pitch <= 0 or no input gives an empty result.
    static std::vector<int16_t> resample(const int16_t* in, size_t frames, int channels, float pitch);
    static std::vector<float> resample(const float* in, size_t frames, int channels, float pitch);

    // Pitches closer than this share one buffer, so a rising run of pops reuses a handful.
    static float quantize(float pitch) { return float(int(pitch * 100.f + 0.5f)) / 100.f; }
};

}  // namespace zen
