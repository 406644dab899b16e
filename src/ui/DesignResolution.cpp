// The fixed-width design resolution.
#include "ui/DesignResolution.h"

#include "engine/core/Director.h"

// Fixes the width at 720 units, so only the height read back from the director varies with the
// screen's shape.
void DesignResolution::apply() {
    zen::Director::getInstance()->setDesignResolutionSize(kWidth, kHeight,
                                                          zen::ResolutionPolicy::FixedWidth);
}

float DesignResolution::visibleHeight() {
    return zen::Director::getInstance()->getVisibleSize().height;
}
