// Hides the node.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace zen {

class Hide : public ActionInstant {
public:
    void execute() override;
    RefPtr<Action> clone() const override;
};

}  // namespace zen
