// Easings: exact end points, overshoot for the back curves, clamped fades, eased sequences.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "engine/core/SceneTestBase.h"

using namespace zen;
using zen::testing::ProbeNode;

namespace {

// Wraps timed actions in easing curves and samples the node after every frame, because an
// excursion past the start or the end cannot be seen in the final state. Back curves may leave the
// range between start and target, but every curve has to land exactly on the target. The later
// tests ease whole groups, sequences and picture animations, whose inner parts must cope with the
// bent progress.
class EasingTest : public zen::testing::SceneTestBase {};

TEST_F(EasingTest, EveryCurveEndsExactlyAndBackCurvesOvershoot) {
    struct Case {
        const char* name;
        std::function<IntervalPtr(IntervalPtr)> wrap;
        bool belowStart, beyondEnd;
    };
    const Case cases[] = {
        {"backIn", easeBackIn, true, false},       {"backOut", easeBackOut, false, true},
        {"backInOut", easeBackInOut, true, true},  {"bounceOut", easeBounceOut, false, false},
        {"sineIn", easeSineIn, false, false},      {"sineOut", easeSineOut, false, false},
        {"sineInOut", easeSineInOut, false, false},
        {"out1.1", [](IntervalPtr a) { return easeOut(std::move(a), 1.1f); }, false, false},
        {"in2", [](IntervalPtr a) { return easeIn(std::move(a), 2.0f); }, false, false},
        {"inOut2", [](IntervalPtr a) { return easeInOut(std::move(a), 2.0f); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeNode* n = addProbe();
        n->runAction(c.wrap(moveTo(0.4f, {100, 0})));
        float lowest = 0, highest = 0;
        // Twenty-four frames of 1/60 s are exactly the 0.4 s of the move.
        for (int i = 0; i < 24; ++i) {
            frame();
            lowest = std::min(lowest, n->getPositionX());
            highest = std::max(highest, n->getPositionX());
        }
        EXPECT_EQ(n->getPositionX(), 100);
        // The margin of half a unit ignores rounding. Comparing with the expected flag also fails
        // a curve that leaves the range when it should not.
        EXPECT_EQ(lowest < -0.5f, c.belowStart);
        EXPECT_EQ(highest > 100.5f, c.beyondEnd);
    }
    EXPECT_FLOAT_EQ(easing::bounceOut(1), 1);
    EXPECT_FLOAT_EQ(easing::backInOut(0.5f), 0.5f);
}

TEST_F(EasingTest, OvershootingFadeClampsInsteadOfWrapping) {
    ProbeNode* help = addProbe();
    help->setOpacity(0);
    // The back curve pushes the progress past the end, so the fade is asked for more than 255.
    // Opacity is held in a byte's range, and wrapping would show as a sudden drop.
    help->runAction(easeBackOut(spawn(moveTo(0.4f, {-58, 36}), fadeIn(0.2f))));
    int lowestAfterFull = 255;
    bool reachedFull = false;
    for (int i = 0; i < 30; ++i) {
        frame();
        if (help->getOpacity() == 255) reachedFull = true;
        // Tracking starts once full opacity is reached, since the lower values during the fade-in
        // are expected.
        if (reachedFull) lowestAfterFull = std::min<int>(lowestAfterFull, help->getOpacity());
    }
    EXPECT_EQ(help->getOpacity(), 255);
    EXPECT_EQ(lowestAfterFull, 255);
    EXPECT_EQ(help->getPosition(), Vec2(-58, 36));
}

TEST_F(EasingTest, EasedSequenceVisitsBothPartsAndEndsOnTheLast) {
    ProbeNode* n = addProbe();
    float widest = 1;
    // The parts last 1.9 s together, which is 114 frames, so the 120 below reach the end. Starting
    // from 1, only the first part aims above 1.03.
    n->runAction(easeBackInOut(seq(scaleTo(1.1f, 1.05f, 0.95f), scaleTo(0.8f, 0.97f, 1.05f))));
    for (int i = 0; i < 120; ++i) {
        frame();
        widest = std::max(widest, n->getScaleX());
    }
    EXPECT_GT(widest, 1.03f) << "the first part ran";
    EXPECT_EQ(n->getScaleX(), 0.97f);
    EXPECT_EQ(n->getScaleY(), 1.05f);
}

TEST_F(EasingTest, EasedFrameAnimationStillShowsEveryFrame) {
    ProbeNode* finger = addProbe();
    // The curve runs fastest at the start, yet each picture must still be shown once and in order.
    finger->runAction(easeSineOut(animate({"h1", "h2", "h3", "h4"}, 0.1f)));
    director()->advance(0.5);
    EXPECT_EQ(finger->frames, (std::vector<std::string>{"h1", "h2", "h3", "h4"}));
}

}  // namespace
