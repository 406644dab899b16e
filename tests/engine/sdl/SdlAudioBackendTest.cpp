// The SDL2_mixer back-end: pitched copies are made once and reused, ids track the mixer channels,
// and a machine without a sound device falls back to silence with one log line.
#include "engine/sdl/PcmResampler.h"
#include "engine/sdl/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace {

const std::string kBeep = std::string(ZINTRA_TEST_DATA_DIR) + "/desktop/beep.wav";

// The dummy driver mixes in real time without any hardware, so it runs on CI and over SSH.
std::unique_ptr<zen::SdlAudioBackend> openDummy() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return zen::SdlAudioBackend::open();
}

}  // namespace

TEST(PcmResampler, PitchScalesLengthAndKeepsChannelsApart) {
    // Stereo ramp: left counts up, right stays negative, so a channel mix-up shows.
    std::vector<int16_t> in;
    for (int f = 0; f < 100; ++f) {
        in.push_back(int16_t(f * 100));
        in.push_back(-1000);
    }
    struct Case {
        float pitch;
        size_t frames;
    };
    for (Case c : {Case{1.f, 100}, Case{2.f, 50}, Case{1.5f, 66}, Case{0.5f, 200}}) {
        auto out = zen::PcmResampler::resample(in.data(), 100, 2, c.pitch);
        ASSERT_EQ(out.size(), c.frames * 2) << c.pitch;
        for (size_t f = 0; f < c.frames; ++f) {
            EXPECT_EQ(out[f * 2 + 1], -1000) << "right channel at frame " << f;
            const double expected = std::min(99.0, double(f) * c.pitch) * 100.0;
            EXPECT_NEAR(out[f * 2], expected, 1.0) << "pitch " << c.pitch << " frame " << f;
        }
    }
    EXPECT_TRUE(zen::PcmResampler::resample(in.data(), 100, 2, 0.f).empty());
    EXPECT_TRUE(zen::PcmResampler::resample(in.data(), 0, 2, 1.f).empty());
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
