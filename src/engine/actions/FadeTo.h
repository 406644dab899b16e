// Fades a node from its current opacity to a given one (fade in = 255, fade out = 0).
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace zen {

class FadeTo : public ActionInterval {
public:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), to_(opacity) {}
    void startWithTarget(Node* target) override;
    // Eased progress outside 0-1 is clamped to the 0-255 range.
    void update(float t) override;
    RefPtr<Action> clone() const override;

private:
    uint8_t to_;
    float from_ = 255;
};

}  // namespace zen
