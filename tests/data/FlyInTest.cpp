// Gem and PP fly-ins on the virtual clock: arrivals, events, sound and clean-up.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DataTestEnv.h"
#include "data/FlyInEffects.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/SilentAudioBackend.h"

namespace {

using namespace MYGAMESAPCE;

// Runs the effects in a real scene with a clock the test moves by hand. Each gems event is noted
// with the virtual time at which it came, and the silent audio back-end keeps a list of the sounds
// played.
class FlyInTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        director()->reset();
        scene_ = zen::Scene::create();
        director()->runWithScene(scene_);
        director()->getEventDispatcher().addCustomEventListener(
            "COUTOM_EVENT_UPDATE_GEMS",
            [this](zen::EventCustom*) { arrivals_.push_back(director()->getTotalTime()); });
        auto backend = std::make_unique<zen::SilentAudioBackend>();
        // The raw pointer is taken before the move empties the unique_ptr. The engine owns the
        // back-end from then on, so audio_ must not be used after TearDown has replaced it.
        audio_ = backend.get();
        zen::AudioEngine::getInstance()->setBackend(std::move(backend));
        // A stand-in sound file, so the silent back-end records what plays.
        saved_ = zen::FileUtils::getInstance()->getSearchPaths();
        // An output stream does not create folders, so this has to come before the file is
        // written.
        std::filesystem::create_directories(dir_ / "Audio");
        writeFile(path("Audio/getDiamond.mp3"), "x");
        zen::FileUtils::getInstance()->addSearchPath(dir_.string(), true);
    }
    void TearDown() override {
        director()->reset();
        zen::AudioEngine::getInstance()->setBackend(nullptr);
        zen::FileUtils::getInstance()->setSearchPaths(saved_);
        DataTest::TearDown();
    }
    static zen::Director* director() { return zen::Director::getInstance(); }
    // Runs the clock one frame at a time.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a product just under a whole number
        // does not lose one: 0.6 seconds is 36 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            director()->advance(1.0 / 60.0);
    }
    size_t sounds() const { return audio_->effectHistory().size(); }

    zen::Scene* scene_ = nullptr;
    std::vector<double> arrivals_;
    zen::SilentAudioBackend* audio_ = nullptr;
    std::vector<std::string> saved_;
};

TEST_F(FlyInTest, ThreeGemsArriveOneByOneTheLastAfterOnePointTwoSeconds) {
    const size_t before = scene_->getChildrenCount();
    getCoinsEff(zen::Vec2(360, 640), zen::Vec2(510, 1250), 3);
    // With no parent given, the gems are added to the running scene.
    EXPECT_EQ(scene_->getChildrenCount(), before + 3);
    // Runs well past the last arrival at 1.2 seconds so that the effects started on landing can
    // finish and remove themselves.
    run(2.0);
    ASSERT_EQ(arrivals_.size(), 3u);
    const double frame = 1.0 / 60.0;
    // Arrivals are 0.1 seconds apart. Things happen on frame boundaries, so each time may be off
    // by up to one frame.
    EXPECT_NEAR(arrivals_[0], 1.0, frame + 1e-6);
    EXPECT_NEAR(arrivals_[1], 1.1, frame + 1e-6);
    EXPECT_NEAR(arrivals_[2], 1.2, frame + 1e-6);
    EXPECT_EQ(sounds(), 3u);
    EXPECT_EQ(audio_->effectHistory().back().path.find("getDiamond.mp3") != std::string::npos,
              true);
    EXPECT_EQ(scene_->getChildrenCount(), before);  // gems, flashes and particles all removed
}

TEST_F(FlyInTest, OneGemUnderAParentPulsesTheTarget) {
    zen::Node* parent = zen::Node::create();
    scene_->addChild(parent);
    zen::Node* target = zen::Node::create();
    scene_->addChild(target);
    const zen::Vec2 from(100, 100), to(100, 800);  // 700 units: one second
    getCoinsEff(from, to, 1, parent, target);
    EXPECT_EQ(parent->getChildrenCount(), 2u);  // trail and gem
    // Stops just short of the one-second flight; the next 0.2 seconds carry the gem across it.
    run(0.9);
    EXPECT_TRUE(arrivals_.empty());
    run(0.2);
    ASSERT_EQ(arrivals_.size(), 1u);
    EXPECT_NEAR(arrivals_[0], 1.0, 1.0 / 60.0 + 1e-6);
    // Leaves time for the pulse to end, after which the target must be back at its normal scale.
    run(0.6);
    EXPECT_FLOAT_EQ(target->getScaleX(), 1.0f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(sounds(), 1u);
}

// The effect may not rely on the target still being there when the gem lands. The arrival event
// has to come all the same, because the gem counter depends on it and not on the pulse.
TEST_F(FlyInTest, PulseTargetMayCloseDuringTheFlight) {
    zen::Node* parent = zen::Node::create();
    scene_->addChild(parent);
    zen::Node* target = zen::Node::create();
    scene_->addChild(target);
    getCoinsEff(zen::Vec2(0, 0), zen::Vec2(0, 350), 1, parent, target);
    target->removeFromParent();
    run(1.0);
    EXPECT_EQ(arrivals_.size(), 1u);
}

// Zero and negative counts add no nodes at all. Switching sound off silences the effect but leaves
// the arrival events as they are.
TEST_F(FlyInTest, NothingForNoGemsAndSilentWhenSoundIsOff) {
    const size_t before = scene_->getChildrenCount();
    getCoinsEff(zen::Vec2(0, 0), zen::Vec2(10, 10), 0);
    getCoinsEff(zen::Vec2(0, 0), zen::Vec2(10, 10), -2);
    EXPECT_EQ(scene_->getChildrenCount(), before);

    SOUNDENABLE = false;
    getCoinsEff(zen::Vec2(0, 0), zen::Vec2(10, 10), 2);
    run(1.5);
    EXPECT_EQ(arrivals_.size(), 2u);
    EXPECT_EQ(sounds(), 0u);
}

// The second icon lands at 0.2 + 0.25 + 0.22 = 0.67 seconds. After 0.6 only the first has left the
// scene, and after 0.7 both have.
TEST_F(FlyInTest, PPIconsLandAndLeaveWithoutAnEvent) {
    const size_t before = scene_->getChildrenCount();
    getPPEff(zen::Vec2(360, 640), PPEndPos, 2);
    EXPECT_EQ(scene_->getChildrenCount(), before + 2);
    // The second icon: 0.2 s scatter, 0.25 s wait, then 0.22 s to the counter.
    run(0.6);
    EXPECT_EQ(scene_->getChildrenCount(), before + 1);
    run(0.1);
    EXPECT_EQ(scene_->getChildrenCount(), before);
    EXPECT_TRUE(arrivals_.empty());
    EXPECT_EQ(sounds(), 0u);
}

}  // namespace
