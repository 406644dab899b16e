// Tests for the audio facade over the silent back-end.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/services/TempDir.h"

namespace zen {
namespace {

// Points the shared AudioEngine at a silent device and a temporary asset root for the length of
// one test. Both belong to process-wide singletons, so whatever SetUp changes, TearDown has to
// undo or later tests would see it.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.file("Audio"));
        for (const char* name : {"Audio/pop_star.mp3", "Audio/select.mp3", "Audio/BGM.mp3"}) {
            // One byte is enough: the files only have to exist to be found, since the silent
            // device plays nothing.
            std::ofstream(assets.file(name)) << "x";
        }
        savedRoot = FileUtils::getInstance()->getAssetRoot();
        FileUtils::getInstance()->setAssetRoot(assets.path());
        auto owned = std::make_unique<SilentAudioBackend>();
        // Taken before the move, which empties owned. The engine owns the device from then on, so
        // this pointer is only for looking and must not be used once TearDown has replaced the
        // back-end.
        silent = owned.get();
        audio->setBackend(std::move(owned));
    }
    void TearDown() override {
        audio->setBackend(nullptr);
        FileUtils::getInstance()->setAssetRoot(savedRoot);
    }

    // Destroyed with the fixture, after TearDown, so the directory is still there while the asset
    // root points into it.
    test::TempDir assets;
    std::string savedRoot;
    AudioEngine* audio = AudioEngine::getInstance();
    SilentAudioBackend* silent = nullptr;
};

TEST_F(AudioEngineTest, MusicPlaysPausesAndStopsKeepingItsData) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Audio/BGM.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Callers pass paths relative to the asset root; the device receives the resolved one.
    EXPECT_EQ(silent->musicPath(), assets.file("Audio/BGM.mp3"));
    EXPECT_TRUE(silent->musicLoops());

    audio->pauseBackgroundMusic();
    EXPECT_TRUE(silent->isMusicPaused());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "paused music is not restarted by callers";
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(silent->isMusicPaused());

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A plain stop keeps the track loaded. Asking for release afterwards still unloads it,
    // although nothing is playing any more.
    EXPECT_TRUE(silent->isMusicLoaded());
    audio->stopBackgroundMusic(/*releaseData=*/true);
    EXPECT_FALSE(silent->isMusicLoaded());
}

TEST_F(AudioEngineTest, MissingFilesPlayNothingAndAreReportedOnce) {
    int lines = 0;
    // The sink captures a local by reference, so the previous one must be put back before the test
    // returns.
    auto prev = setLogSink([&](LogLevel, std::string_view, std::string_view) { ++lines; });
    // An id of 0 means that nothing was started.
    EXPECT_EQ(audio->playEffect("Audio/none.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("Audio/none.mp3"), 0u);
    audio->playBackgroundMusic("Audio/nomusic.mp3");
    setLogSink(prev);
    // Three calls but two different paths: the second request for none.mp3 adds no line.
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(silent->effectHistory().empty());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, EffectsCarryTheirParametersWithinRange) {
    struct Case {
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
    };
    // Pitch is held to 0.5..2, pan to -1..1 and gain to 0..1, so 2.5, -3 and 4 arrive as 2, -1 and
    // 1. NaN has no nearest limit and becomes the neutral value: pitch 1, pan 0, gain 1.
    const Case cases[] = {
        {1.3f, 0.f, 1.f, 1.3f, 0.f, 1.f},
        {2.5f, -3.f, 4.f, 2.f, -1.f, 1.f},
        {0.1f, 3.f, -1.f, 0.5f, 1.f, 0.f},
        {NAN, NAN, NAN, 1.f, 0.f, 1.f},
    };
    for (const auto& c : cases) {
        unsigned id = audio->playEffect("Audio/pop_star.mp3", false, c.pitch, c.pan, c.gain);
        // An ASSERT, because at() below would throw for an id the device does not know.
        ASSERT_NE(id, 0u);
        const auto& e = silent->activeEffects().at(id);
        EXPECT_EQ(e.path, assets.file("Audio/pop_star.mp3"));
        EXPECT_FLOAT_EQ(e.pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(e.pan, c.wantPan);
        EXPECT_FLOAT_EQ(e.gain, c.wantGain);
    }
    EXPECT_EQ(silent->activeEffects().size(), 4u) << "effects play concurrently";
}

TEST_F(AudioEngineTest, StopPauseResumeAndUnloadActOnTheRightEffects) {
    unsigned a = audio->playEffect("Audio/pop_star.mp3", true);
    unsigned b = audio->playEffect("Audio/select.mp3");
    unsigned c = audio->playEffect("Audio/select.mp3");
    EXPECT_NE(a, b);
    EXPECT_TRUE(silent->activeEffects().at(a).loop);

    audio->stopEffect(b);
    // Neither 0 nor an id that was never handed out disturbs the others: a and c are still active.
    audio->stopEffect(0);
    audio->stopEffect(9999);
    EXPECT_EQ(silent->activeEffects().count(b), 0u);
    EXPECT_EQ(silent->activeEffects().size(), 2u);

    audio->pauseAllEffects();
    EXPECT_TRUE(silent->activeEffects().at(a).paused);
    EXPECT_TRUE(silent->activeEffects().at(c).paused);
    audio->resumeAllEffects();
    EXPECT_FALSE(silent->activeEffects().at(a).paused);

    audio->preloadEffect("Audio/select.mp3");
    EXPECT_EQ(silent->preloadedEffects().count(assets.file("Audio/select.mp3")), 1u);
    // Unloading goes by file, so it drops the preloaded entry and also stops c, which plays
    // select.mp3; a plays another file and carries on.
    audio->unloadEffect("Audio/select.mp3");
    EXPECT_TRUE(silent->preloadedEffects().empty());
    EXPECT_EQ(silent->activeEffects().count(c), 0u) << "unloading stops that file's effects";
    EXPECT_EQ(silent->activeEffects().count(a), 1u);

    audio->stopAllEffects();
    EXPECT_TRUE(silent->activeEffects().empty());
    // The history records starts and is not shortened by stopping, so a, b and c are all still in
    // it.
    EXPECT_EQ(silent->effectHistory().size(), 3u);
}

// A long headless session plays tens of thousands of one-shots: the silent device must not keep
// them all, while a looping effect plays on until stopped.
TEST_F(AudioEngineTest, ALongSessionOfOneShotsKeepsTheSilentDeviceBounded) {
    // Started before all the one-shots, so if voices were dropped purely by age this one would be
    // the first to go.
    const unsigned loop = audio->playEffect("Audio/pop_star.mp3", true);
    unsigned last = 0;
    for (std::size_t i = 0; i < 3 * SilentAudioBackend::kHistoryLimit; ++i)
        last = audio->playEffect("Audio/select.mp3");
    // The one-shots fill their own allowance and the loop comes on top of it, hence the + 1.
    EXPECT_EQ(silent->activeEffects().size(), SilentAudioBackend::kOneShotVoices + 1);
    EXPECT_EQ(silent->activeEffects().count(loop), 1u);
    EXPECT_EQ(silent->activeEffects().count(last), 1u) << "the newest one-shot is playing";
    EXPECT_LE(silent->effectHistory().size(), SilentAudioBackend::kHistoryLimit);
    // When the history is full the oldest entries give way, so the last one is still the latest
    // start.
    EXPECT_EQ(silent->effectHistory().back().path, assets.file("Audio/select.mp3"));
}

}  // namespace
}  // namespace zen
