// Keyframe interpolation of timeline tracks.
#include "engine/layout/TimelineDesc.h"

#include <algorithm>

namespace zen {

// Samples keyframe tracks and looks up animations and property names by text. valueAt holds the
// end keys' values outside the keyed range; inside it, a binary search finds the surrounding pair
// and the earlier key's ease shapes the blend. That search needs keys sorted by frame.
std::array<float, 2> TimelineTrack::valueAt(double frame) const {
    if (keys.empty()) return {};
    if (frame <= keys.front().frame) return keys.front().value;
    if (frame >= keys.back().frame) return keys.back().value;
    // The first key after `frame`; the one before it opens the stretch we are in.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](double f, const TimelineKey& k) { return f < k.frame; });
    // The early returns leave `frame` strictly between the end keys, so `next` is neither begin
    // nor end.
    const TimelineKey& b = *next;
    const TimelineKey& a = *(next - 1);
    if (property == TimelineProperty::Visible) return a.value;
    // Distinct key frames keep the divisor above zero. Keys at 10 and 20 give t = 0.25 at frame
    // 12.5.
    const float t = static_cast<float>((frame - a.frame) / (b.frame - a.frame));
    const float e = TimelineEasing::apply(a.ease, t);
    return {a.value[0] + (b.value[0] - a.value[0]) * e, a.value[1] + (b.value[1] - a.value[1]) * e};
}

// The pointer leads into `animations`, so changing that vector can leave it dangling.
const TimelineAnimation* TimelineDesc::animation(std::string_view name) const {
    for (const TimelineAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Compares against propertyName, so both directions share one spelling.
std::optional<TimelineProperty> TimelineDesc::propertyFromName(std::string_view name) {
    for (TimelineProperty p : {TimelineProperty::Position, TimelineProperty::Scale,
                               TimelineProperty::Rotation, TimelineProperty::Opacity,
                               TimelineProperty::Visible})
        if (propertyName(p) == name) return p;
    return std::nullopt;
}

std::string_view TimelineDesc::propertyName(TimelineProperty property) {
    switch (property) {
        case TimelineProperty::Position: return "position";
        case TimelineProperty::Scale: return "scale";
        case TimelineProperty::Rotation: return "rotation";
        case TimelineProperty::Opacity: return "opacity";
        case TimelineProperty::Visible: return "visible";
    }
    return "?";
}

}  // namespace zen
