// Keyframe interpolation and easing of timeline tracks.
#include <gtest/gtest.h>

#include "engine/layout/TimelineDesc.h"

namespace zen {
namespace {

// Checks how a track turns a frame number into a value, and the easing curves that shape the way
// between keys. The helper fills in a fixed node name, because valueAt() is called directly and no
// node tree is involved. A key is written as frame, value pair and ease; one-valued properties use
// only the first of the pair.
TimelineTrack track(TimelineProperty p, std::vector<TimelineKey> keys) {
    return TimelineTrack{"n", p, std::move(keys)};
}

TEST(TimelineTrack, HoldsEndValuesOutsideItsKeysAndBlendsBetween) {
    const auto t = track(TimelineProperty::Position,
                         {{10, {0, 100}, TimelineEase::Linear}, {20, {50, 0}, TimelineEase::Linear}});
    struct Case { double frame; float x, y; };
    // Frame 17.5 is 0.75 of the way from 10 to 20, giving 37.5 and 100 - 75 = 25. Frames 0 and 99
    // take the nearest key's value.
    for (const Case c : {Case{0, 0, 100}, Case{10, 0, 100}, Case{15, 25, 50}, Case{17.5, 37.5, 25},
                         Case{20, 50, 0}, Case{99, 50, 0}}) {
        const auto v = t.valueAt(c.frame);
        EXPECT_FLOAT_EQ(v[0], c.x) << "frame " << c.frame;
        EXPECT_FLOAT_EQ(v[1], c.y) << "frame " << c.frame;
    }
}

TEST(TimelineTrack, EachStretchUsesTheEaseOfTheKeyThatOpensIt) {
    const auto t = track(TimelineProperty::Rotation, {{0, {0, 0}, TimelineEase::Step},
                                                      {10, {100, 0}, TimelineEase::QuadIn},
                                                      {20, {200, 0}, TimelineEase::Linear}});
    EXPECT_FLOAT_EQ(t.valueAt(9.9)[0], 0.0f);     // step holds until the next key
    EXPECT_FLOAT_EQ(t.valueAt(10)[0], 100.0f);
    // The stretch runs from 100 to 200, so a quarter of it is added to 100.
    EXPECT_FLOAT_EQ(t.valueAt(15)[0], 125.0f);    // quadIn: 0.5 -> 0.25
}

TEST(TimelineTrack, VisibilitySwitchesAtKeyframesOnly) {
    const auto t = track(TimelineProperty::Visible,
                         {{0, {0, 0}, TimelineEase::Linear}, {30, {1, 0}, TimelineEase::Linear}});
    // Blending would give almost 1 here. The keys' Linear ease has no effect on visibility, so
    // exact comparison is right.
    EXPECT_EQ(t.valueAt(29.99)[0], 0.0f);
    EXPECT_EQ(t.valueAt(30)[0], 1.0f);
}

TEST(TimelineEasing, CurvesStartAtZeroEndAtOneAndBackOvershoots) {
    for (std::string_view word : {"linear", "sineIn", "sineOut", "sineInOut", "quadIn", "quadOut",
                                  "quadInOut", "cubicIn", "cubicOut", "cubicInOut", "backIn",
                                  "backOut", "backInOut", "bounceIn", "bounceOut", "bounceInOut"}) {
        const auto ease = TimelineEasing::fromName(word);
        ASSERT_TRUE(ease) << word;
        EXPECT_NEAR(TimelineEasing::apply(*ease, 0.0f), 0.0f, 1e-5) << word;
        EXPECT_NEAR(TimelineEasing::apply(*ease, 1.0f), 1.0f, 1e-5) << word;
    }
    // Eased values may leave the range 0 to 1, so code that uses them must not count on it.
    EXPECT_GT(TimelineEasing::apply(TimelineEase::BackOut, 0.7f), 1.0f);
    EXPECT_LT(TimelineEasing::apply(TimelineEase::BackIn, 0.2f), 0.0f);
    // Names are matched with their case: "backOut" is known, this is not.
    EXPECT_FALSE(TimelineEasing::fromName("BackOut"));
}

}  // namespace
}  // namespace zen
