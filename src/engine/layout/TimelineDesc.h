// A layout's timeline as read from its file: frame rate, named frame ranges and keyframe tracks.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout/TimelineEasing.h"

namespace zen {

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };

struct TimelineKey {
    int frame = 0;
    // Position and scale use both slots; rotation, opacity and visibility (0 or 1) only [0].
    std::array<float, 2> value{};
    // Shapes the stretch from this keyframe to the next one.
    TimelineEase ease = TimelineEase::Linear;
};

// The keyframes of one property of one node, sorted by frame with no frame twice.
struct TimelineTrack {
    std::string node;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;

    // The value at a (possibly fractional) frame: the first key's value before it, the last key's
    // after it, eased in between. Visibility never blends: it switches at its keyframes.
    std::array<float, 2> valueAt(double frame) const;
};

// A named stretch of the timeline, played from `start` to `end` (frames, end included).
struct TimelineAnimation {
    std::string name;
    int start = 0;
    int end = 0;
};

struct TimelineDesc {
    double frameRate = 60.0;
    std::vector<TimelineAnimation> animations;
    std::vector<TimelineTrack> tracks;

    const TimelineAnimation* animation(std::string_view name) const;

    static std::optional<TimelineProperty> propertyFromName(std::string_view name);
    static std::string_view propertyName(TimelineProperty property);
};

}  // namespace zen
