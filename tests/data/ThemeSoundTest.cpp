// Theme picture names, tints, praise words, the particle preloading and the sound switch.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataTestEnv.h"
#include "board/BoardSound.h"
#include "data/ResourcePath.h"
#include "data/ThemeResources.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SilentAudioBackend.h"

namespace {

using namespace MYGAMESAPCE;

// Checks how a theme number and a colour index become picture names, tints and particle files,
// then how effects pass through the sound switch. The applied theme comes from a source function
// shared by the whole program, so ThemeTest clears it after each test. SoundTest installs a silent
// backend that records what was played and adds the test directory to the search paths, and it
// undoes both afterwards.
class ThemeTest : public DataTest {
protected:
    void TearDown() override {
        setCurrentThemeSource({});
        DataTest::TearDown();
    }
    void useTheme(int theme) {
        // The number is captured by value, since the source is called after this method has
        // returned.
        setCurrentThemeSource([theme] { return theme; });
    }
};

TEST_F(ThemeTest, FrameNamesFollowTheAppliedTheme) {
    EXPECT_EQ(getStarFrameName(0), "");  // no theme applied yet
    useTheme(4);
    // Colour indexes start at 0 and picture numbers at 1, so index 2 gives animal_3.
    EXPECT_EQ(getStarFrameName(2), "resource/main_ui_skin_animal_3.png");
    EXPECT_EQ(getStarSelectFrame(2), "resource/main_ui_skin_animal_3_frame.png");
    useTheme(1);
    EXPECT_EQ(getStarFrameName(0), "resource/main_ui_skin_star_1.png");
    // Theme 1 uses one selection frame for all colours, whereas theme 4 above has a frame named
    // after the colour's own picture.
    EXPECT_EQ(getStarSelectFrame(2), "resource/main_ui_skin_frame.png");
    useTheme(3);
    EXPECT_EQ(getStarFrameName(4), "resource/main_ui_skin_sweet_5.png");
    // The theme is an argument here and the applied one is ignored: theme 3 is active, yet (2, 1)
    // gives the second nature file.
    EXPECT_EQ(getStarParticleFile(2, 1), "Particle/skin_nature_2.plist");
    // A theme number past the last one gives an empty name.
    EXPECT_EQ(getStarParticleFile(5, 1), "");
}

TEST(ThemeTables, TintsAndPraise) {
    EXPECT_EQ(getStarColor4B(0), zen::Color4B(250, 56, 52, 255));
    EXPECT_EQ(getStarColor4B(3), zen::Color4B(204, 0, 255, 255));
    EXPECT_EQ(getStarColor4B(4), zen::Color4B(100, 191, 0, 255));
    // Tints exist for indexes 0 to 4. An index on either side of that range gives opaque white.
    EXPECT_EQ(getStarColor4B(5), zen::Color4B(255, 255, 255, 255));
    EXPECT_EQ(getStarColor4B(-1), zen::Color4B(255, 255, 255, 255));

    // Pairs of group size and praise level, with steps at 6, 8, 10 and 12. The levels do not rise
    // evenly: 10 and 11 give level 4, while 12 and above give level 3.
    const std::vector<std::pair<int, int>> levels = {{5, 0},  {6, 1},  {7, 1},  {8, 2}, {9, 2},
                                                     {10, 4}, {11, 4}, {12, 3}, {40, 3}};
    for (const auto& [size, level] : levels) EXPECT_EQ(getEffectLevel(size), level) << size;
    EXPECT_EQ(getEffectFrame(0), "resource/main_ui_effect_word_allclear.png");
    EXPECT_EQ(getEffectFrame(1), "resource/main_ui_effect_word_good.png");
    EXPECT_EQ(getEffectFrame(4), "resource/main_ui_effect_word_excellent.png");
    // An unknown level falls back to the "good" picture, not to an empty name.
    EXPECT_EQ(getEffectFrame(9), "resource/main_ui_effect_word_good.png");
    EXPECT_EQ(ResourcePath::makeSoundPath("pop_star.mp3"), "Audio/pop_star.mp3");
    EXPECT_EQ(ResourcePath::makeFontPath(ResourcePath::kGameFont),
              "fonts/Berlin Sans FB Demi Bold.ttf");
}

class SoundTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        auto backend = std::make_unique<zen::SilentAudioBackend>();
        // The engine takes ownership on the next line, so this plain pointer is fetched first. It
        // is valid only until TearDown replaces the backend.
        audio_ = backend.get();
        zen::AudioEngine::getInstance()->setBackend(std::move(backend));
        // Saved before the test directory is added, so that TearDown can restore the exact list.
        saved_ = zen::FileUtils::getInstance()->getSearchPaths();
        zen::FileUtils::getInstance()->addSearchPath(dir_.string(), true);
        std::filesystem::create_directories(dir_ / "Audio");
        // The bytes are no audio: the tests only need a file that can be found under this name.
        writeFile(path("Audio/select.mp3"), "not really an mp3");
    }
    void TearDown() override {
        zen::AudioEngine::getInstance()->setBackend(nullptr);
        zen::FileUtils::getInstance()->setSearchPaths(saved_);
        DataTest::TearDown();
    }
    zen::SilentAudioBackend* audio_ = nullptr;
    std::vector<std::string> saved_;
};

TEST_F(SoundTest, SwitchingOffTwiceWritesOnceAndSilences) {
    zen::AudioEngine::getInstance()->playBackgroundMusic("Audio/select.mp3");
    playEffect3("Audio/select.mp3");
    // The history holds effects only. The music started above does not count, so 1 is the baseline
    // for the checks below.
    ASSERT_EQ(audio_->effectHistory().size(), 1u);

    setSoundEnable(false);
    setSoundEnable(false);
    // The second call finds the sound already off and must skip the write.
    EXPECT_EQ(writes(), 1u);
    EXPECT_FALSE(getSettingOptionBool(SettingOption::isOpenSound));
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_TRUE(audio_->isMusicLoaded());  // stopped, kept for a quick restart
    EXPECT_TRUE(audio_->activeEffects().empty());

    playEffect3("Audio/select.mp3");
    // Still 1: an effect asked for while the sound is off is dropped, not kept for later.
    EXPECT_EQ(audio_->effectHistory().size(), 1u);

    setSoundEnable(true);
    EXPECT_EQ(writes(), 2u);
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isOpenSound));
    EXPECT_FALSE(audio_->isMusicPlaying());  // turning on starts nothing
    playEffect3("Audio/select.mp3", false, 1.5f);
    ASSERT_EQ(audio_->effectHistory().size(), 2u);
    EXPECT_FLOAT_EQ(audio_->effectHistory().back().pitch, 1.5f);
}

TEST_F(SoundTest, BoardSoundsGoThroughTheSwitch) {
    installBoardSound();
    // The caller gives a bare file name and the installed handler adds the Audio folder. The check
    // below searches within the path, so a full path passes as well.
    BoardSound::play("select.mp3");
    ASSERT_EQ(audio_->effectHistory().size(), 1u);
    EXPECT_NE(audio_->effectHistory()[0].path.find("Audio/select.mp3"), std::string::npos);
    setSoundEnable(false);
    BoardSound::play("select.mp3");
    EXPECT_EQ(audio_->effectHistory().size(), 1u);
}

TEST_F(SoundTest, SwitchOnWhenAlreadyOnWritesNothing) {
    setSoundEnable(true);
    // Nothing is stored yet, so this also shows that a missing sound entry counts as on.
    EXPECT_EQ(writes(), 0u);
}

TEST_F(SoundTest, PreloadReadsParticlesAndLeavesUnreadableOnesEmpty) {
    std::filesystem::create_directories(dir_ / "Particle");
    // This file is for theme 3, colour 1, since the number in the name is the colour index plus
    // one. The file below belongs to theme 1, colour 0, and breaks off in the middle of a tag.
    writeFile(path("Particle/skin_sweet_2.plist"),
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
              "<key>maxParticles</key><integer>30</integer></dict></plist>");
    writeFile(path("Particle/skin_star_1.plist"), "<plist><dict><key>broken");
    // Replaces the whole list, so that a file missing from the test directory cannot be found
    // among the shipped assets.
    zen::FileUtils::getInstance()->setSearchPaths({dir_.string()});

    ResourcePath* resources = ResourcePath::getInstance();
    resources->loadData();
    EXPECT_EQ(resources->getParticleDesc(3, 1).at("maxParticles").asInt(), 30);
    EXPECT_TRUE(resources->getParticleDesc(1, 0).empty());  // unreadable
    EXPECT_TRUE(resources->getParticleDesc(4, 4).empty());  // missing
    // Themes count from 1 and colours from 0 to 4, so theme 0 here and colour 5 below are out of
    // range. Both give an empty description instead of failing.
    EXPECT_TRUE(resources->getParticleDesc(0, 0).empty());
    EXPECT_TRUE(resources->getParticleDesc(1, 5).empty());
}

TEST_F(SoundTest, ShippedThemeParticlesAllLoad) {
    zen::FileUtils::getInstance()->setSearchPaths({ZINTRA_ASSET_DIR});
    ResourcePath* resources = ResourcePath::getInstance();
    resources->loadData();
    for (int theme = 1; theme <= ResourcePath::kThemeCount; ++theme) {
        for (int colour = 0; colour < ResourcePath::kColourCount; ++colour) {
            // A file that is missing or cannot be parsed leaves an empty description, so this one
            // check catches both cases.
            EXPECT_FALSE(resources->getParticleDesc(theme, colour).empty())
                << getStarParticleFile(theme, colour);
        }
    }
}

}  // namespace
