// Makes the node visible.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace zen {

class Show : public ActionInstant {
public:
    void execute() override;
    RefPtr<Action> clone() const override;
};

}  // namespace zen
