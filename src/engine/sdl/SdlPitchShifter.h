// Makes the pitched copy of a decoded sound with SDL's own audio stream resampler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zen {

// A pitch p is the sound played p times as fast: its samples are taken as recorded at p times the
// device rate and converted back to the device rate. Raising the pitch moves the top of the sound
// past the device's Nyquist frequency, so the converter has to filter it out rather than fold it
// back down as a harsh whistle; SDL does that when its band-limited resampler (libsamplerate,
// which SDL loads itself) is asked for before its audio subsystem starts.
class SdlPitchShifter {
public:
    // Call before SDL_InitSubSystem(SDL_INIT_AUDIO). SDL_AUDIO_RESAMPLING_MODE in the environment
    // still wins, so a player can choose another quality.
    static void requestBandLimitedResampling();

    // Interleaved frames of SDL sample `format` in, the same format out, floor(frames / pitch)
    // frames long (at least one). Empty for no input, a pitch that is not above 0, or a format SDL
    // cannot convert (logged once by the caller).
    static std::vector<unsigned char> shift(const unsigned char* pcm, size_t bytes, uint16_t format,
                                            int channels, int rate, float pitch);

    // The pitch in hundredths: pitches closer than that share one buffer, so a rising run of pops
    // reuses a handful. 0 for a pitch that is not above 0 (or not a number); at most kMaxPitch.
    static int hundredths(float pitch);
    static constexpr float kMaxPitch = 4.f;
};

}  // namespace zen
