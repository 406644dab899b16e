// Puts the node at a point at once.
#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/core/Math.h"

namespace zen {

class Place : public ActionInstant {
public:
    explicit Place(const Vec2& to) : to_(to) {}
    void execute() override;
    RefPtr<Action> clone() const override;

private:
    Vec2 to_;
};

}  // namespace zen
