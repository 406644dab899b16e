// Calls a function once each time it is reached.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace zen {

class CallFunc : public ActionInstant {
public:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void execute() override;
    RefPtr<Action> clone() const override;

private:
    std::function<void()> fn_;
};

}  // namespace zen
