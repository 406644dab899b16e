// Calls a function once each time it is reached.
#include "engine/actions/CallFunc.h"

namespace zen {

void CallFunc::execute() {
    // A copy: the function may stop this very action and free what it captured.
    if (auto fn = fn_) fn();
}

RefPtr<Action> CallFunc::clone() const { return withTag(makeRef<CallFunc>(fn_)); }

}  // namespace zen
