// A list of sprite-frame names shown one after another, each for the same delay.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace zen {

class Animation : public Ref {
public:
    Animation(std::vector<std::string> frames, float delayPerFrame)
        : frames_(std::move(frames)), delay_(delayPerFrame > 0 ? delayPerFrame : 0) {}

    const std::vector<std::string>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<std::string> frames_;
    float delay_;
};

}  // namespace zen
