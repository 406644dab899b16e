// Makes the pitched copy of a decoded sound with SDL's own audio stream resampler.
#include "engine/sdl/SdlPitchShifter.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace zen {
namespace {

// The stream keeps back the last stretch of its input, the width of its filter, even when flushed;
// this much silence behind the sound pushes all of it through. It is trimmed off again.
constexpr size_t kTailPadFrames = 4096;

// Silence of one sample: zero for signed and float formats, the midpoint for unsigned ones.
void appendSilence(std::vector<unsigned char>& out, SDL_AudioFormat format, size_t samples) {
    const size_t width = SDL_AUDIO_BITSIZE(format) / 8;
    if (SDL_AUDIO_ISSIGNED(format) || SDL_AUDIO_ISFLOAT(format) || width == 0) {
        out.insert(out.end(), samples * width, 0);
        return;
    }
    unsigned char sample[4] = {0, 0, 0, 0};
    sample[SDL_AUDIO_ISBIGENDIAN(format) ? 0 : width - 1] = 0x80;
    for (size_t i = 0; i < samples; ++i) out.insert(out.end(), sample, sample + width);
}

}  // namespace

void SdlPitchShifter::requestBandLimitedResampling() {
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, "medium", SDL_HINT_DEFAULT);
}

int SdlPitchShifter::hundredths(float pitch) {
    if (!(pitch > 0.f)) return 0;
    return int(std::min(pitch, kMaxPitch) * 100.f + 0.5f);
}

std::vector<unsigned char> SdlPitchShifter::shift(const unsigned char* pcm, size_t bytes,
                                                  uint16_t format, int channels, int rate,
                                                  float pitch) {
    std::vector<unsigned char> out;
    if (channels < 1 || channels > 8) return out;
    const size_t frameBytes = size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels);
    if (!pcm || frameBytes == 0 || rate <= 0 || !(pitch > 0.f) || pitch > kMaxPitch) return out;
    const size_t frames = bytes / frameBytes;
    if (frames == 0) return out;

    const int sourceRate = int(std::lround(double(rate) * pitch));
    if (sourceRate <= 0) return out;
    std::unique_ptr<SDL_AudioStream, void (*)(SDL_AudioStream*)> stream(
        SDL_NewAudioStream(format, Uint8(channels), sourceRate, format, Uint8(channels), rate),
        SDL_FreeAudioStream);
    if (!stream) return out;

    std::vector<unsigned char> in(pcm, pcm + frames * frameBytes);
    appendSilence(in, format, kTailPadFrames * size_t(channels));
    if (in.size() > size_t(INT32_MAX) ||
        SDL_AudioStreamPut(stream.get(), in.data(), int(in.size())) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0)
        return out;

    const size_t wanted = std::max<size_t>(1, size_t(double(frames) / pitch)) * frameBytes;
    out.resize(
        std::max<size_t>(size_t(std::max(SDL_AudioStreamAvailable(stream.get()), 0)), wanted));
    const int got = SDL_AudioStreamGet(stream.get(), out.data(), int(out.size()));
    if (got < 0) return {};
    out.resize(size_t(got));
    // Should the stream still hold back a little, the copy ends in silence at the right length.
    if (out.size() < wanted)
        appendSilence(out, format, (wanted - out.size()) / (frameBytes / size_t(channels)));
    out.resize(wanted);
    return out;
}

}  // namespace zen
