// Easing curves a timeline keyframe may name for the stretch that leaves it.
#pragma once

#include <optional>
#include <string_view>

namespace zen {

enum class TimelineEase {
    Linear,
    Step,  // holds the keyframe's value until the next keyframe
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

class TimelineEasing {
public:
    // Maps progress t in [0, 1] to eased progress. Back curves leave [0, 1] on purpose.
    static float apply(TimelineEase ease, float t);

    // The curve for a file word such as "backOut"; empty for an unknown word.
    static std::optional<TimelineEase> fromName(std::string_view name);

    // Every word fromName accepts, for messages and the format document.
    static std::string_view names();
};

}  // namespace zen
