// Layout timelines on the virtual clock: keyframe values, loops, end callbacks, pause and resume.
#include <gtest/gtest.h>

#include <cmath>

#include "LayoutFixture.h"
#include "engine/layout/LayoutLoader.h"

namespace zen {
namespace {

// Plays the animations of one small layout on a virtual clock and reads its nodes back after each
// step. SetUp loads the layout, hangs its root in the running scene and keeps raw pointers to the
// timeline and three nodes; the tests then start an animation by name and move time on with
// advance(). The raw pointers borrow from layout_, so they hold only as long as it keeps the tree
// and the timeline alive. The root has to be in the scene for time to reach the timeline, which
// one test shows by taking it out.
class TimelineTest : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        layout_ = LayoutLoader::load("Anim.csb");
        // A fatal failure here makes gtest skip the test body, so no test runs on null pointers.
        ASSERT_TRUE(layout_);
        scene_->addChild(layout_.root.get());
        timeline_ = layout_.timeline.get();
        // Taken by index, as this node and the later twin share a name and a search by name could
        // give only one of them.
        mover_ = layout_.root->getChildren()[0].get();
        other_ = layout_.root->getChildByName("Other");
        laterTwin_ = layout_.root->getChildren()[2].get();
    }
    static void advance(double seconds) { Director::getInstance()->advance(seconds); }

    LayoutResult layout_;
    Timeline* timeline_ = nullptr;
    Node* mover_ = nullptr;
    Node* other_ = nullptr;
    Node* laterTwin_ = nullptr;
};

TEST_F(TimelineTest, NothingMovesBeforeAPlayAndThePlayShowsTheFirstFrameAtOnce) {
    timeline_->start();
    advance(0.5);
    EXPECT_EQ(mover_->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(mover_->isVisible());
    EXPECT_FALSE(timeline_->isPlaying());

    // The first frame's values must be set inside play() itself: they are read below with no
    // advance() in between.
    ASSERT_TRUE(timeline_->play("once", false));
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_EQ(mover_->getOpacity(), 0);
    EXPECT_FALSE(mover_->isVisible());
}

TEST_F(TimelineTest, KeyframeValuesAtExactVirtualTimes) {
    ASSERT_TRUE(timeline_->play("once", false));
    struct Case {
        double at;  // seconds since play
        float x, y;
        int opacity;  // quadIn from 0 to 240
        bool visible;
    };
    double now = 0;
    // One second is 60 frames. At 0.75 s the position is 0.75 of (120, -60), while opacity is 240
    // * 0.75 * 0.75 = 135. The last row lies past the end and must repeat the final values.
    for (const Case c : {Case{0.25, 30, -15, 15, false}, Case{0.5, 60, -30, 60, true},
                         Case{0.75, 90, -45, 135, true}, Case{1.0, 120, -60, 240, true},
                         Case{2.0, 120, -60, 240, true}}) {
        advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(mover_->getPositionX(), c.x, 1e-3) << c.at;
        EXPECT_NEAR(mover_->getPositionY(), c.y, 1e-3) << c.at;
        EXPECT_EQ(mover_->getOpacity(), c.opacity) << c.at;
        EXPECT_EQ(mover_->isVisible(), c.visible) << c.at;
    }
    EXPECT_FALSE(timeline_->isPlaying());
    EXPECT_DOUBLE_EQ(timeline_->getCurrentFrame(), 60.0);
    // The later node of the same name is not the one the track drives.
    EXPECT_EQ(laterTwin_->getPosition(), Vec2(99, 99));
}

TEST_F(TimelineTest, AnAnimationLeavesNodesItDoesNotKeyAlone) {
    other_->setPosition(40, 50);
    other_->setScale(0.5f);
    ASSERT_TRUE(timeline_->play("once", false));
    advance(1.0);
    EXPECT_EQ(other_->getPosition(), Vec2(40, 50));
    EXPECT_FLOAT_EQ(other_->getScaleX(), 0.5f);

    ASSERT_TRUE(timeline_->play("grow", false));
    // A sixth of a second is 10 frames. Only the scale set by hand is overwritten; the position
    // has no key here either and stays.
    advance(1.0 / 6);  // frame 110 of 100..120
    EXPECT_NEAR(other_->getScaleX(), 2.0f, 1e-4);
    EXPECT_NEAR(other_->getScaleY(), 1.5f, 1e-4);
    EXPECT_EQ(other_->getPosition(), Vec2(40, 50));
}

TEST_F(TimelineTest, AOneShotCallsItsEndCallbackOnceAndTheLastOneSetWins) {
    int first = 0, second = 0, last = 0;
    timeline_->setAnimationEndCallback("once", [&] { ++first; });
    timeline_->setAnimationEndCallback("once", [&] { ++second; });
    timeline_->setLastFrameCallFunc([&] { ++last; });
    ASSERT_TRUE(timeline_->play("once", false));
    // The animation lasts 1 s, so this stops just short of the end and the next step crosses it.
    advance(0.99);
    EXPECT_EQ(second, 0);
    advance(0.02);
    EXPECT_EQ(second, 1);
    advance(3.0);
    // A second callback under the same name replaces the first, while the last-frame function is
    // kept apart and runs as well.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(last, 1);
}

TEST_F(TimelineTest, ALoopCallsItsEndCallbackAtEveryLoopEnd) {
    int ends = 0;
    timeline_->setAnimationEndCallback("spin", [&] { ++ends; });
    ASSERT_TRUE(timeline_->play("spin", true));  // 30 frames: 0.5 s a loop
    advance(0.25);
    EXPECT_NEAR(mover_->getRotation(), 45.0f, 1e-3);
    // This single call crosses all three ends, and each must be reported. The 0.1 s left over is 6
    // of 30 frames, so the rotation is 6/30 of 90.
    advance(1.35);  // 1.6 s in all: three loop ends
    EXPECT_EQ(ends, 3);
    EXPECT_TRUE(timeline_->isPlaying());
    EXPECT_NEAR(mover_->getRotation(), 18.0f, 1e-2);  // 0.1 s into the fourth loop
}

TEST_F(TimelineTest, PauseHoldsTheFrameAndResumeGoesOnFromIt) {
    int ends = 0;
    timeline_->setAnimationEndCallback("once", [&] { ++ends; });
    ASSERT_TRUE(timeline_->play("once", false));
    advance(0.25);
    timeline_->pause();
    EXPECT_FALSE(timeline_->isPlaying());
    // Longer than the whole animation, so a clock that ran on during the pause would show up as a
    // moved node or an end call.
    advance(5.0);
    EXPECT_NEAR(mover_->getPositionX(), 30.0f, 1e-3);
    EXPECT_EQ(ends, 0);
    timeline_->resume();
    advance(0.5);
    EXPECT_NEAR(mover_->getPositionX(), 90.0f, 1e-3);
    advance(0.25);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimelineTest, PausingInTheEndCallbackHoldsTheLastFrameAndAPlayStartsOver) {
    // The way views keep a layout on an animation's last frame.
    int ends = 0;
    timeline_->setAnimationEndCallback("spin", [&] {
        ++ends;
        timeline_->pause();
    });
    for (int round = 1; round <= 2; ++round) {
        // In the second round this must also lift the pause left by the callback and go back to
        // the first frame, or the 45 degrees below would not come again.
        ASSERT_TRUE(timeline_->play("spin", true));
        advance(0.25);
        EXPECT_NEAR(mover_->getRotation(), 45.0f, 1e-3);
        advance(2.0);
        EXPECT_EQ(ends, round);
        EXPECT_FLOAT_EQ(mover_->getRotation(), 90.0f);
        EXPECT_TRUE(timeline_->isPaused());
    }
}

TEST_F(TimelineTest, OnlyAdvancesWhileTheRootIsInTheRunningScene) {
    layout_.root->removeFromParentAndCleanup(false);
    ASSERT_TRUE(timeline_->play("once", false));
    advance(0.5);
    EXPECT_EQ(mover_->getPosition(), Vec2(0, 0));
    scene_->addChild(layout_.root.get());
    // The half second spent outside the scene is not made up: the node is at 60, not at the 120
    // that a full second would give.
    advance(0.5);
    EXPECT_NEAR(mover_->getPositionX(), 60.0f, 1e-3);
}

TEST_F(TimelineTest, TheEndCallbackMayRemoveTheLayoutAndDropTheTimeline) {
    bool thenCalled = false;
    timeline_->setAnimationEndCallback("once", [&] {
        layout_.root->removeFromParent();
        // This happens while the timeline is still inside its own update, so advance() must get to
        // its end without the members just released. The fixture's raw pointers are no longer
        // valid either.
        layout_ = LayoutResult{};  // the last holds on root and timeline go
        thenCalled = true;
    });
    ASSERT_TRUE(timeline_->play("once", false));
    advance(1.5);
    EXPECT_TRUE(thenCalled);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    advance(0.5);
}

TEST_F(TimelineTest, AnUnknownAnimationIsRefusedWithAWarning) {
    ASSERT_TRUE(timeline_->play("once", false));
    advance(0.25);
    EXPECT_FALSE(timeline_->play("nope", false));
    // A refused play() leaves the running animation as it was, neither stopped nor restarted.
    EXPECT_EQ(timeline_->getCurrentAnimation(), "once");
    EXPECT_TRUE(timeline_->isPlaying());
    const auto lines = linesAtLeast(LogLevel::Warn);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "timeline has no animation 'nope'");
}

}  // namespace
}  // namespace zen
