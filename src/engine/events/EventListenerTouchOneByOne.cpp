// Single-touch listener: began claims the touch, and only claimants hear the rest of it.
#include "engine/events/EventListenerTouchOneByOne.h"

namespace zen {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

}  // namespace zen
