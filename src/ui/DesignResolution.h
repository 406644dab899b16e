// The design screen every layout is authored for, and the visible height a real screen leaves.
#pragma once

#include "engine/core/Math.h"

class DesignResolution {
public:
    static constexpr float kWidth = 720.0f;
    static constexpr float kHeight = 1280.0f;
    static zen::Size size() { return {kWidth, kHeight}; }

    // Sets the engine's design resolution once at start: the width is always 720 units and the
    // height follows the screen's aspect (720 x screen height / screen width).
    static void apply();

    // The visible height in design units: the h every view fits its layout to.
    static float visibleHeight();
};
