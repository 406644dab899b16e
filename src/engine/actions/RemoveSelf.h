// Removes the node from its parent with cleanup; it stays alive until the frame step ends.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace zen {

class RemoveSelf : public ActionInstant {
public:
    void execute() override;
    RefPtr<Action> clone() const override;
};

}  // namespace zen
