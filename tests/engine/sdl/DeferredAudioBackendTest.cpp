// Sound asked for while the device is still being probed is neither lost nor played twice, and a
// probe that finds no device leaves the remembered state on the silent back-end.
#include "engine/sdl/DeferredAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/sdl/SdlAudioBackend.h"
#include "engine/services/SilentAudioBackend.h"

using namespace zen;

namespace {

// A probe the test finishes when it chooses; the "device" is a silent back-end that can be read.
struct HeldProbe {
    // The test fulfils this promise to let the probe finish. It must stay declared before gate,
    // whose initialiser takes the future from it.
    std::promise<void> go;
    std::shared_future<void> gate = go.get_future().share();
    // Not owned: the opener hands the back-end over and keeps only this pointer. It stays null
    // when no device is found, and the tests read it after waitForDevice(), when the opener has
    // returned.
    SilentAudioBackend* device = nullptr;

    DeferredAudioBackend::Opener opener(bool findsDevice) {
        // The lambda captures this to fill in device, so the probe has to outlive the audio
        // object. The tests declare the probe first, which destroys it last.
        return [this, findsDevice, gate = gate]() -> std::unique_ptr<AudioBackend> {
            gate.wait();
            // An opener reports "no device" by returning null.
            if (!findsDevice) return nullptr;
            auto d = std::make_unique<SilentAudioBackend>();
            device = d.get();
            return d;
        };
    }
};

}  // namespace

TEST(DeferredAudioBackend, RequestsBeforeTheDeviceAreReplayedOnIt) {
    HeldProbe probe;
    DeferredAudioBackend audio(probe.opener(true));
    // The gate is still shut, so poll() has to answer at once and not wait for the probe.
    EXPECT_FALSE(audio.poll());

    audio.preloadEffect("good.wav");
    audio.playMusic("bgm.ogg", true);
    const unsigned early = audio.playEffect("pop.wav", false, 1.5f, -0.5f, 0.8f);
    const unsigned dropped = audio.playEffect("select.wav", false, 1.f, 0.f, 1.f);
    const unsigned looped = audio.playEffect("hum.wav", true, 1.f, 0.f, 1.f);
    audio.stopEffect(dropped);
    // A trip to the background before the device is there.
    audio.pauseMusic();
    audio.pauseAllEffects();
    EXPECT_TRUE(audio.isMusicPlaying()) << "paused music still counts as playing";
    // Resumes the music alone. The effects asked for before the pause stay paused, which is
    // checked on the device further down.
    audio.resumeMusic();
    const unsigned afterPause = audio.playEffect("pop.wav", false, 2.f, 0.f, 1.f);
    EXPECT_EQ(audio.device(), nullptr);

    // Must come before waitForDevice(), which would otherwise wait for a probe that never ends.
    probe.go.set_value();
    audio.waitForDevice();
    ASSERT_EQ(audio.device(), probe.device);
    SilentAudioBackend& d = *probe.device;

    EXPECT_EQ(d.preloadedEffects().count("good.wav"), 1u);
    EXPECT_EQ(d.musicPath(), "bgm.ogg");
    EXPECT_TRUE(d.musicLoops());
    EXPECT_FALSE(d.isMusicPaused());
    // Four effects were asked for and one was stopped while waiting, which leaves three to replay.
    ASSERT_EQ(d.effectHistory().size(), 3u) << "the stopped effect is not played late";
    std::map<std::string, bool> paused;
    // Two of the effects play the same file, so the one at pitch 2 gets a key of its own;
    // otherwise one would overwrite the other in the map.
    for (const auto& [id, e] : d.activeEffects()) paused[e.path + (e.pitch == 2.f ? "@2" : "")] = e.paused;
    EXPECT_TRUE(paused.at("pop.wav")) << "effects paused before the device stay paused";
    EXPECT_TRUE(paused.at("hum.wav"));
    EXPECT_FALSE(paused.at("pop.wav@2")) << "an effect asked for after the pause plays";
    const auto& first = d.effectHistory().front();
    EXPECT_EQ(first.pitch, 1.5f);
    EXPECT_EQ(first.pan, -0.5f);
    EXPECT_EQ(first.gain, 0.8f);

    // Ids handed out early still reach the replayed effects.
    audio.stopEffect(looped);
    audio.stopEffect(early);
    ASSERT_EQ(d.activeEffects().size(), 1u);
    // Only the effect with pitch 2 is left, so each early id was matched to its own replayed
    // effect and not merely to its file.
    EXPECT_EQ(d.activeEffects().begin()->second.pitch, 2.f);
    audio.stopEffect(afterPause);
    EXPECT_TRUE(d.activeEffects().empty());

    // From now on every call goes straight through.
    const unsigned late = audio.playEffect("pop.wav", false, 1.f, 0.f, 1.f);
    // The id now comes from the device. Staying below kFirstEarlyId keeps it from being mistaken
    // for one given out during the probe.
    EXPECT_LT(late, DeferredAudioBackend::kFirstEarlyId);
    audio.stopAllEffects();
    EXPECT_TRUE(d.activeEffects().empty());
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST(DeferredAudioBackend, NoDeviceLeavesTheRememberedStateOnTheSilentBackEnd) {
    HeldProbe probe;
    DeferredAudioBackend audio(probe.opener(false));
    audio.playMusic("bgm.ogg", true);
    audio.pauseMusic();
    audio.playEffect("pop.wav", false, 1.f, 0.f, 1.f);
    audio.preloadEffect("good.wav");
    // Unloading a file also cancels a play of it that is still waiting, while the preload of the
    // other file stays.
    audio.unloadEffect("pop.wav");
    probe.go.set_value();
    audio.waitForDevice();
    // The opener returned null, so this back-end was supplied by the deferred one itself. The cast
    // proves its type before its state is read.
    auto* silent = dynamic_cast<SilentAudioBackend*>(audio.device());
    ASSERT_NE(silent, nullptr);
    // The music was started and then paused during the probe, and both steps have to arrive here
    // for resumeMusic() to have something to resume.
    EXPECT_TRUE(silent->isMusicPaused());
    EXPECT_TRUE(silent->effectHistory().empty()) << "unloading dropped the waiting effect";
    EXPECT_EQ(silent->preloadedEffects().size(), 1u);
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_FALSE(silent->isMusicPaused());
}

TEST(DeferredAudioBackend, MusicAskedForDuringTheProbePlaysOnTheMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a real mixer that needs no sound card
    const std::string beep = std::string(ZINTRA_TEST_DATA_DIR) + "/desktop/beep.wav";
    // The driver has to be chosen before this line: the probe may open the device from here on,
    // and SDL reads the variable when it does.
    DeferredAudioBackend audio([]() -> std::unique_ptr<AudioBackend> { return SdlAudioBackend::open(); });
    // Nothing holds this probe back, so the device may appear before, between or after these two
    // requests. The checks below must hold in each case.
    audio.playMusic(beep, true);
    const unsigned effect = audio.playEffect(beep, true, 1.5f, 0.f, 1.f);
    audio.waitForDevice();
    auto* mixer = dynamic_cast<SdlAudioBackend*>(audio.device());
    ASSERT_NE(mixer, nullptr);
    EXPECT_TRUE(mixer->isMusicPlaying());
    EXPECT_EQ(mixer->cachedBuffers(), 2u) << "the effect and its pitched copy";
    // Whether the id was given out early or by the mixer, stopping it has to end the mixer's
    // effect 1.
    audio.stopEffect(effect);
    EXPECT_FALSE(mixer->isEffectActive(1)) << "the replayed loop was the mixer's first effect";
    audio.stopMusic(true);
}
