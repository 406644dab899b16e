// Action timing on the virtual clock: carry-over in sequences, instant steps, repeats, end states.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Runs actions on probe nodes and checks in which frame, or at what virtual time, each effect
// lands. Time moves only when a test asks for it, in steps of at most 1/60 s, so frame numbers can
// be compared exactly. The tests cover sequences, parallel parts, repeats, exact end values, tags
// and nodes outside the running scene.
class ActionTimingTest : public zen::testing::SceneTestBase {
protected:
    // The returned callback keeps a reference to the vector, so the vector must outlive every
    // action that uses it.
    std::function<void()> noteFrame(std::vector<uint64_t>& into) {
        return [&into] { into.push_back(director()->getFrameCount()); };
    }
};

TEST_F(ActionTimingTest, LeftoverTimeCarriesIntoTheNextPartOfASequence) {
    // 0.025 s parts on 1/60 s frames: the ends at 0.025, 0.05, 0.075, 0.1 fall in frames 2, 3,
    // 5 and 6. Dropping the leftover would give 2, 4, 6, 8.
    std::vector<uint64_t> frames;
    ProbeNode* n = addProbe();
    n->runAction(seq(delay(0.025f), call(noteFrame(frames)), delay(0.025f), call(noteFrame(frames)),
                     delay(0.025f), call(noteFrame(frames)), delay(0.025f), call(noteFrame(frames))));
    director()->advance(0.2);
    EXPECT_EQ(frames, (std::vector<uint64_t>{2, 3, 5, 6}));
}

TEST_F(ActionTimingTest, TwentyStepsOfFiftyMillisecondsEndAtOneSecond) {
    std::vector<double> times;
    std::vector<ActionPtr> parts;
    for (int i = 0; i < 20; ++i) {
        // Each delay lasts three frames of 1/60 s, so rounding errors that built up over the
        // twenty parts could push a call into the next frame.
        parts.push_back(delay(0.05f));
        parts.push_back(call([&] { times.push_back(director()->getTotalTime()); }));
    }
    addProbe()->runAction(seq(std::move(parts)));
    director()->advance(2.0);
    ASSERT_EQ(times.size(), 20u);
    // One late frame would be off by about 0.0167 s, far more than this tolerance.
    for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], 0.05 * (i + 1), 1e-6) << i;
}

TEST_F(ActionTimingTest, EndStatesAreExact) {
    ProbeNode* n = addProbe();
    n->setPosition(3, 4);
    n->setOpacity(10);
    n->runAction(moveTo(0.3f, {100.1f, -50.7f}));
    n->runAction(scaleTo(0.7f, 1.3f, -0.8f));
    n->runAction(rotateBy(0.5f, 1080));
    n->runAction(fadeTo(0.4f, 125));
    n->runAction(tintTo(0.2f, {185, 185, 185}));
    // One second outlasts the longest action, 0.7 s, so all five have ended. The comparisons below
    // are exact because the final step must set the target itself, not a rounded interpolation.
    director()->advance(1.0);
    EXPECT_EQ(n->getPosition(), Vec2(100.1f, -50.7f));
    EXPECT_EQ(n->getScaleX(), 1.3f);
    EXPECT_EQ(n->getScaleY(), -0.8f);
    EXPECT_EQ(n->getRotation(), 1080.0f);
    EXPECT_EQ(n->getOpacity(), 125);
    EXPECT_EQ(n->getColor(), Color3B(185, 185, 185));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, OffsetsRunSideBySideAddUp) {
    ProbeNode* n = addProbe();
    n->runAction(moveBy(0.5f, {10, 0}));
    n->runAction(moveBy(0.3f, {0, 10}));
    // The hops add height only on the way, so at the end this action has contributed just its
    // offset of -4. Together the three give x = 10 and y = 10 - 4 = 6.
    n->runAction(jumpBy(0.2f, {0, -4}, 6, 2));
    director()->advance(0.5);
    EXPECT_TRUE(n->getPosition().fuzzyEquals({10, 6}, 1e-4f)) << n->getPosition().x << "," << n->getPosition().y;
}

TEST_F(ActionTimingTest, SpawnPartsEndAtTheirOwnTimes) {
    ProbeNode* n = addProbe();
    n->setOpacity(0);
    // The two parts have different lengths: the fade must be complete at 0.2 s, while the move is
    // then only at 20 of its 50 units.
    n->runAction(spawn(fadeIn(0.2f), moveBy(0.5f, {0, 50})));
    director()->advance(0.2);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_LT(n->getPositionY(), 50);
    director()->advance(0.3);
    EXPECT_EQ(n->getPositionY(), 50);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, ActionsStartOnTheNextFrameNotInsideRunAction) {
    int calls = 0;
    ProbeNode* n = addProbe();
    n->runAction(call([&] { ++calls; }));
    // Starting an action runs nothing by itself, not even an instant call; the first step comes
    // with the next frame.
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    // A zero or slightly negative delay does not hold the call back.
    n->runAction(seq(delay(-0.0175f), call([&] { ++calls; })));
    frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionTimingTest, RepeatOfCallAndDelayCallsExactlyNTimesStartingAtOnce) {
    std::vector<uint64_t> frames;
    ProbeNode* n = addProbe();
    // The call comes before the delay, so the first one lands in frame 1 and the fifteenth after
    // 14 s. The last delay ends at 15 s, well inside the 20 s advanced below.
    n->runAction(tagged(repeat(seq(call(noteFrame(frames)), delay(1.0f)), 15), 888888));
    frame();
    EXPECT_EQ(frames.size(), 1u);
    director()->advance(20);
    ASSERT_EQ(frames.size(), 15u);
    EXPECT_EQ(frames[1], 60u);  // the frame in which one second of action time has passed
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(888888), 0u);

    // Instant-only passes all happen in the first step.
    int calls = 0;
    n->runAction(repeat(call([&] { ++calls; }), 10));
    frame();
    EXPECT_EQ(calls, 10);
}

TEST_F(ActionTimingTest, ForeverCarriesLeftoverAcrossPasses) {
    ProbeNode* n = addProbe();
    n->runAction(forever(rotateBy(2, 90)));
    // Five seconds are two and a half passes of 90 degrees, which gives 225.
    director()->advance(5);
    EXPECT_NEAR(n->getRotation(), 225, 1e-3);

    std::vector<uint64_t> frames;
    ProbeNode* m = addProbe();
    m->runAction(forever(seq(delay(0.025f), call(noteFrame(frames)))));
    // The frame counter already stands at 300 after the five seconds above, so the noted frames
    // are made relative to this start before they are compared.
    const uint64_t start = director()->getFrameCount();
    director()->advance(0.1);
    for (auto& f : frames) f -= start;
    EXPECT_EQ(frames, (std::vector<uint64_t>{2, 3, 5, 6}));
}

TEST_F(ActionTimingTest, BlinkEndsWithTheVisibilityItStartedWith) {
    for (bool visible : {true, false}) {
        ProbeNode* n = addProbe();
        n->setVisible(visible);
        int flips = 0;
        bool last = visible;
        n->runAction(blink(0.5f, 3));
        // Thirty frames are exactly the 0.5 s of the blink. Sampling after each one catches every
        // change, two per blink.
        for (int i = 0; i < 30; ++i) {
            frame();
            if (n->isVisible() != last) ++flips, last = n->isVisible();
        }
        EXPECT_EQ(n->isVisible(), visible);
        EXPECT_EQ(flips, 6) << "three blinks: three times off and on";
    }
}

TEST_F(ActionTimingTest, JumpEndsAtTheOffsetAndHopsOnTheWay) {
    ProbeNode* n = addProbe();
    n->setPosition(10, 10);
    float highest = 10;
    // A hop of height 10 with no net offset, over six frames. The threshold of 15 asks for at
    // least half the height above the start at y = 10.
    n->runAction(jumpBy(0.1f, {0, 0}, 10, 1));
    for (int i = 0; i < 6; ++i) {
        frame();
        highest = std::max(highest, n->getPositionY());
    }
    EXPECT_EQ(n->getPosition(), Vec2(10, 10));
    EXPECT_GT(highest, 15);
}

TEST_F(ActionTimingTest, FrameAnimationShowsEachFrameForItsDelay) {
    ProbeNode* n = addProbe();
    std::vector<std::pair<std::string, uint64_t>> shown;
    // Each picture lasts six frames. The first shows as soon as the action starts, in frame 1, and
    // the others when 0.1 s and 0.2 s have passed, in frames 6 and 12; the call follows at 0.3 s,
    // in frame 18.
    n->runAction(seq(animate({"f1", "f2", "f3"}, 0.1f), call([&] { shown.push_back({"end", director()->getFrameCount()}); })));
    // Index of the next entry in the probe's picture list that has not been noted, so each entry
    // gets the number of the frame it appeared in.
    size_t seen = 0;
    for (int i = 0; i < 24; ++i) {
        frame();
        while (seen < n->frames.size()) shown.push_back({n->frames[seen++], director()->getFrameCount()});
    }
    using P = std::pair<std::string, uint64_t>;
    EXPECT_EQ(shown, (std::vector<P>{{"f1", 1}, {"f2", 6}, {"f3", 12}, {"end", 18}}));
}

TEST_F(ActionTimingTest, ProgressReachesItsTargetThenTheCallRuns) {
    ProbeNode* n = addProbe();
    float atCall = -1;
    // The call reads the percentage itself, which proves that the target is already set when the
    // next part of the sequence runs.
    n->runAction(seq(progressTo(10, 100), call([&] { atCall = n->percent; })));
    director()->advance(5);
    EXPECT_NEAR(n->percent, 50, 0.01);
    director()->advance(5);
    EXPECT_EQ(atCall, 100);
    // This form sets its own starting value, so half of the one second brings it from 100 down to
    // 50.
    n->runAction(progressFromTo(1, 100, 0));
    director()->advance(0.5);
    EXPECT_NEAR(n->percent, 50, 0.01);
}

TEST_F(ActionTimingTest, ActionsWaitWhileTheNodeIsOutsideTheRunningScene) {
    RefPtr<ProbeNode> popup = ProbeNode::create();
    int calls = 0;
    popup->runAction(seq(delay(1.0f), call([&] { ++calls; })));
    // The node has no parent yet, so these two seconds do not count towards its delay of one
    // second.
    director()->advance(2);
    EXPECT_EQ(calls, 0);
    scene->addChild(popup);
    director()->advance(0.9);
    EXPECT_EQ(calls, 0) << "the delay counts from entry";
    director()->advance(0.1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTimingTest, StoppingByTagStopsOnlyThatAction) {
    ProbeNode* n = addProbe();
    n->runAction(tagged(forever(scaleTo(0.35f, 0.8f)), 102));
    n->runAction(tagged(moveBy(0.8f, {0, 10}), 101));
    n->runAction(tagged(moveBy(0.8f, {10, 0}), 101));
    EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
    // Two actions share tag 101 and this call stops just one of them; the call for all of them
    // further down takes the other and leaves tag 102 alone.
    n->stopActionByTag(101);
    EXPECT_EQ(n->getNumberOfRunningActionsByTag(101), 1u);
    n->stopAllActionsByTag(101);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    EXPECT_NE(n->getActionByTag(102), nullptr);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, OneActionRunOnTwoNodesDrivesEachOnItsOwn) {
    ProbeNode* a = addProbe();
    ProbeNode* b = addProbe();
    b->setPosition(100, 0);
    // One action object is handed to both nodes. Each run must keep its own starting point, or b
    // would not end at 100 + 10 = 110.
    IntervalPtr move = moveBy(0.5f, {10, 0});
    a->runAction(move);
    b->runAction(move);
    director()->advance(0.5);
    EXPECT_EQ(a->getPosition(), Vec2(10, 0));
    EXPECT_EQ(b->getPosition(), Vec2(110, 0));
}

}  // namespace
