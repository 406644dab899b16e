// The window (or headless surface) that shows the Director's frames.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace zen {

class FrameView {
public:
    virtual ~FrameView() = default;
    // Size of the drawable area in pixels (above a reserved strip).
    virtual Size getFrameSize() const = 0;
    virtual void setTitle(const std::string& /*title*/) {}
    // Shows what was drawn this frame.
    virtual void present() {}
    // Keeps a strip along the bottom outside the frame (see Director::reserveBottomStrip); a
    // view that cannot answers false. Its height, in pixels, once reserved.
    virtual bool reserveBottomStrip(float /*designUnits*/) { return false; }
    virtual float bottomStripPixels() const { return 0; }
};

}  // namespace zen
