// The SDL2_mixer back-end: pitched copies are band-limited, made once and reused, ids track the
// mixer channels, and a machine without a sound device falls back to silence with one log line.
#include <SDL2/SDL_audio.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlPitchShifter.h"

namespace {

const std::string kBeep = std::string(ZINTRA_TEST_DATA_DIR) + "/desktop/beep.wav";

// The dummy driver mixes in real time without any hardware, so it runs on CI and over SSH.
std::unique_ptr<zen::SdlAudioBackend> openDummy() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return zen::SdlAudioBackend::open();
}

struct Tone {
    double hz;
    float pitch;
    bool abovePlayableBand;  // pitch × hz beyond the device's Nyquist frequency
};

constexpr int kRate = 44100;
constexpr double kAmplitude = 0.5;
constexpr double kPi = 3.14159265358979323846;

// A stereo sound: the tone on the left, silence on the right, so a channel mix-up shows.
std::vector<float> stereoTone(double hz, size_t frames) {
    std::vector<float> pcm(frames * 2, 0.f);
    for (size_t f = 0; f < frames; ++f)
        pcm[f * 2] = float(kAmplitude * std::sin(2.0 * kPi * hz * double(f) / kRate));
    return pcm;
}

std::vector<float> channelOf(const std::vector<float>& pcm, int channel) {
    std::vector<float> out;
    for (size_t i = size_t(channel); i < pcm.size(); i += 2) out.push_back(pcm[i]);
    return out;
}

// Amplitude of the component at `hz` in frames [from, from + n): one Hann-windowed DFT bin.
double amplitudeAt(const std::vector<float>& x, double hz, size_t from, size_t n) {
    double re = 0, im = 0, weights = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * double(i) / double(n - 1));
        const double phase = 2.0 * kPi * hz * double(i) / kRate;
        re += w * x[from + i] * std::cos(phase);
        im -= w * x[from + i] * std::sin(phase);
        weights += w;
    }
    return 2.0 * std::hypot(re, im) / weights;
}

double rms(const std::vector<float>& x, size_t from, size_t n) {
    double sum = 0;
    for (size_t i = from; i < from + n; ++i) sum += double(x[i]) * x[i];
    return std::sqrt(sum / double(n));
}

// The samples of one format, as floats again, after a pitch shift in that format.
std::vector<float> shiftIn(uint16_t format, const std::vector<float>& pcm, float pitch) {
    std::vector<unsigned char> bytes;
    if (format == AUDIO_F32SYS) {
        bytes.resize(pcm.size() * sizeof(float));
        std::memcpy(bytes.data(), pcm.data(), bytes.size());
    } else {
        std::vector<int16_t> s16;
        for (float v : pcm) s16.push_back(int16_t(std::lround(v * 32767.f)));
        bytes.resize(s16.size() * sizeof(int16_t));
        std::memcpy(bytes.data(), s16.data(), bytes.size());
    }
    const auto out =
        zen::SdlPitchShifter::shift(bytes.data(), bytes.size(), format, 2, kRate, pitch);
    std::vector<float> back;
    if (format == AUDIO_F32SYS) {
        back.resize(out.size() / sizeof(float));
        std::memcpy(back.data(), out.data(), out.size());
    } else {
        std::vector<int16_t> s16(out.size() / sizeof(int16_t));
        std::memcpy(s16.data(), out.data(), out.size());
        for (int16_t v : s16) back.push_back(float(v) / 32767.f);
    }
    return back;
}

}  // namespace

// Raising the pitch of a tone past the device's Nyquist frequency must silence it: a resampler
// that only interpolates folds it back down as a whistle of nearly full strength (a 15 kHz tone
// at pitch 2 comes out at 14.1 kHz). Tones that stay in the band keep their strength to the end.
TEST(SdlPitchShifter, PitchedTonesMoveUpAndNothingFoldsBackBelowTheBand) {
    auto device = openDummy();  // starts SDL's audio the way the game does
    ASSERT_NE(device, nullptr);
    constexpr size_t kFrames = kRate / 4;
    const Tone tones[] = {
        {15000, 2.0f, true}, {12000, 1.9f, true},  {17000, 1.5f, true}, {5000, 2.0f, false},
        {9000, 2.0f, false}, {3000, 1.37f, false}, {1000, 1.1f, false},
    };
    for (uint16_t format : {uint16_t(AUDIO_S16SYS), uint16_t(AUDIO_F32SYS)}) {
        for (const Tone& t : tones) {
            SCOPED_TRACE(testing::Message() << (format == AUDIO_F32SYS ? "f32 " : "s16 ") << t.hz
                                            << " Hz at pitch " << t.pitch);
            const auto out = shiftIn(format, stereoTone(t.hz, kFrames), t.pitch);
            const size_t frames = size_t(double(kFrames) / t.pitch);
            ASSERT_EQ(out.size(), frames * 2);
            const auto left = channelOf(out, 0), right = channelOf(out, 1);
            EXPECT_LT(rms(right, 0, frames), 1e-3) << "the silent channel stays silent";

            const size_t from = 512, window = 4096;  // clear of the filter's run-in
            const double shifted = t.hz * t.pitch;
            const double folded = 2.0 * (kRate / 2.0) - shifted;
            if (t.abovePlayableBand) {
                EXPECT_LT(amplitudeAt(left, folded, from, window), kAmplitude * 0.01);
                EXPECT_LT(rms(left, from, frames - from), kAmplitude * 0.01);
            } else {
                EXPECT_NEAR(amplitudeAt(left, shifted, from, window), kAmplitude,
                            kAmplitude * 0.05);
                // The stream holds back its last stretch; none of the sound may be lost with it.
                const size_t tail = 256;
                EXPECT_NEAR(rms(left, frames - tail, tail), kAmplitude / std::sqrt(2.0),
                            kAmplitude * 0.05)
                    << "the end of the sound is there";
            }
        }
    }
}

TEST(SdlPitchShifter, NothingToShiftGivesNothingAndPitchesShareHundredths) {
    auto device = openDummy();
    ASSERT_NE(device, nullptr);
    const std::vector<float> pcm = stereoTone(440, 100);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm.data());
    const size_t size = pcm.size() * sizeof(float);
    using zen::SdlPitchShifter;
    EXPECT_EQ(SdlPitchShifter::shift(bytes, size, AUDIO_F32SYS, 2, kRate, 2.f).size(), 50u * 8);
    EXPECT_EQ(SdlPitchShifter::shift(bytes, 7, AUDIO_F32SYS, 2, kRate, 1.5f).size(), 0u)
        << "less than one frame";
    EXPECT_TRUE(SdlPitchShifter::shift(nullptr, size, AUDIO_F32SYS, 2, kRate, 2.f).empty());
    for (float pitch : {0.f, -1.f, std::nanf(""), 1e30f})
        EXPECT_TRUE(SdlPitchShifter::shift(bytes, size, AUDIO_F32SYS, 2, kRate, pitch).empty())
            << pitch;
    EXPECT_TRUE(SdlPitchShifter::shift(bytes, size, 0, 2, kRate, 2.f).empty()) << "no such format";
    EXPECT_TRUE(SdlPitchShifter::shift(bytes, size, AUDIO_F32SYS, 0, kRate, 2.f).empty());

    struct Case {
        float pitch;
        int hundredths;
    };
    for (Case c : {Case{1.f, 100}, Case{1.f + 0.1f * 7, 170}, Case{2.f, 200}, Case{1.004f, 100},
                   Case{0.f, 0}, Case{-3.f, 0}, Case{std::nanf(""), 0}, Case{1e30f, 400}})
        EXPECT_EQ(SdlPitchShifter::hundredths(c.pitch), c.hundredths) << c.pitch;
}

TEST(SdlAudioBackend, PitchedEffectsAreResampledOnceAndCached) {
    auto audio = openDummy();
    ASSERT_NE(audio, nullptr);
    audio->preloadEffect(kBeep);
    EXPECT_EQ(audio->cachedBuffers(), 1u);
    // The pop sound climbs from 1.0 to 2.0 in steps of 0.1; each step is decoded once.
    for (int round = 0; round < 2; ++round)
        for (int order = 0; order <= 10; ++order)
            EXPECT_GT(audio->playEffect(kBeep, false, 1.f + 0.1f * order, 0.f, 1.f), 0u);
    EXPECT_EQ(audio->cachedBuffers(), 11u);
    audio->unloadEffect(kBeep);
    EXPECT_EQ(audio->cachedBuffers(), 0u);
}

TEST(SdlAudioBackend, EffectIdsFollowStopPauseAndUnload) {
    auto audio = openDummy();
    ASSERT_NE(audio, nullptr);
    const unsigned a = audio->playEffect(kBeep, true, 1.f, -1.f, 0.5f);
    const unsigned b = audio->playEffect(kBeep, true, 1.3f, 1.f, 1.f);
    ASSERT_GT(a, 0u);
    ASSERT_NE(a, b);
    EXPECT_TRUE(audio->isEffectActive(a));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectActive(a));
    EXPECT_TRUE(audio->isEffectActive(b));
    audio->stopEffect(a);  // twice is harmless
    audio->stopEffect(9999);

    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectActive(b)) << "a paused effect keeps its channel";
    audio->resumeAllEffects();
    audio->unloadEffect(kBeep);
    EXPECT_FALSE(audio->isEffectActive(b)) << "unloading stops what plays the file";

    EXPECT_EQ(audio->playEffect("/nonexistent/sound.wav", false, 1.f, 0.f, 1.f), 0u);
}

TEST(SdlAudioBackend, MusicPlaysPausesAndStops) {
    auto audio = openDummy();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->playMusic(kBeep, true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    EXPECT_TRUE(audio->isMusicPlaying()) << "paused music still counts as playing";
    audio->resumeMusic();
    audio->stopMusic(false);
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->playMusic("/nonexistent/music.ogg", true);
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST(SdlAudioBackend, NoSoundDeviceMeansSilenceAndOneLogLine) {
    std::vector<std::string> lines;
    auto previous = zen::setLogSink([&](zen::LogLevel, std::string_view tag, std::string_view m) {
        if (tag == "audio") lines.emplace_back(m);
    });
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto audio = zen::SdlAudioBackend::open();
    zen::setLogSink(previous);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(audio, nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("silently"), std::string::npos);
}
