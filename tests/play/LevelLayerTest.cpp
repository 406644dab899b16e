// The level banner: its texts, and the end of its one animation handing over exactly once.
#include <gtest/gtest.h>

#include "support/PopupTestEnv.h"
#include "play/LevelLayer.h"

namespace {

// Takes the level banner through its life on a test scene: set() fills the labels, show() starts
// the animation and takes a callback, and advance() moves time past the end. At that point the
// banner must leave its parent first and call back after, and do so once.
class LevelLayerTest : public PopupTest {};

TEST_F(LevelLayerTest, ShowsTheLevelAndItsTarget) {
    LevelLayer* banner = LevelLayer::create();
    ASSERT_NE(banner, nullptr);
    banner->set("7", "4100");
    EXPECT_EQ(banner->titleText->getString(), "Level");
    EXPECT_EQ(banner->levelText->getString(), "7");
    EXPECT_EQ(banner->targetText->getString(), "4100");
}

TEST_F(LevelLayerTest, TheEndOfItsAnimationRemovesTheBannerAndCallsThenOnce) {
    zen::RefPtr<zen::Node> playScreen(zen::Node::create());
    scene_->addChild(playScreen.get());
    // This reference keeps the banner alive after it leaves playScreen, so getParent() can still
    // be read in the callback and below.
    zen::RefPtr<LevelLayer> banner(LevelLayer::create());
    ASSERT_NE(banner.get(), nullptr);
    playScreen->addChild(banner.get());
    int thenCalls = 0;
    bool removedBeforeThen = false;
    banner->show([&] {
        ++thenCalls;
        removedBeforeThen = banner->getParent() == nullptr;
    });
    // Adding 100 instead of 1 tells the callbacks apart: a total of 100 would mean this one
    // replaced the first, 101 that both ran.
    banner->show([&] { thenCalls += 100; });  // a second show changes nothing

    advance(1.0);
    EXPECT_EQ(banner->getParent(), playScreen.get()) << "still on its way across";
    EXPECT_EQ(thenCalls, 0);

    advance(1.2);
    EXPECT_EQ(banner->getParent(), nullptr);
    EXPECT_EQ(playScreen->getChildrenCount(), 0u);
    EXPECT_EQ(thenCalls, 1);
    EXPECT_TRUE(removedBeforeThen);

    advance(5.0);
    EXPECT_EQ(thenCalls, 1);
}

TEST_F(LevelLayerTest, ABannerThatNobodyElseHoldsEndsCleanly) {
    zen::WeakPtr<LevelLayer> watch;
    int thenCalls = 0;
    {
        LevelLayer* banner = LevelLayer::create();
        ASSERT_NE(banner, nullptr);
        // A weak pointer adds no owner, so it can report that the banner is gone.
        watch = zen::WeakPtr<LevelLayer>(banner);
        scene_->addChild(banner);
        banner->show([&] { ++thenCalls; });
    }
    advance(2.5);
    EXPECT_EQ(thenCalls, 1);
    EXPECT_EQ(watch.get(), nullptr) << "removed and released once its animation ended";
}

}  // namespace
