// Waits; negative durations act as zero.
#include "engine/actions/DelayTime.h"

namespace zen {

RefPtr<Action> DelayTime::clone() const { return withTag(makeRef<DelayTime>(getDuration())); }

}  // namespace zen
