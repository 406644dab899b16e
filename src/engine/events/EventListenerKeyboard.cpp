// Key listener: press and release callbacks.
#include "engine/events/EventListenerKeyboard.h"

namespace zen {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

}  // namespace zen
