// The window (or headless surface) that shows the Director's frames.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace zen {

class FrameView {
public:
    virtual ~FrameView() = default;
    // Size of the drawable area in pixels.
    virtual Size getFrameSize() const = 0;
    virtual void setTitle(const std::string& /*title*/) {}
    // Shows what was drawn this frame.
    virtual void present() {}
};

}  // namespace zen
