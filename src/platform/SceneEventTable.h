// The fixed table from scene name (also the ad placement) to its three host events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdkEventData.h"

class SceneEventTable {
public:
    static constexpr const char* kDefaultScene = "Default";

    // The events of `scene`. A name the table lacks is a programming error: one log line, and
    // the empty events of "Default" so that nothing is sent under a wrong name.
    static const SceneEvents& events(std::string_view scene);
    static bool contains(std::string_view scene);
    // Scene names in table order.
    static const std::vector<std::string>& scenes();
};
