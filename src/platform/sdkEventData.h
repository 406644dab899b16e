// One host event description (name and parameter names) and the three stages of a scene.
#pragma once

#include <array>
#include <string>

struct sdkEventData {
    std::string eventName;  // may be empty: such events are still sent
    std::string firstKey;
    std::string secondKey;
};

// Index into a scene's events. Scenes without a video log only VideoSucceeded.
enum SceneStage { Shown = 0, VideoRequested = 1, VideoSucceeded = 2 };

using SceneEvents = std::array<sdkEventData, 3>;
