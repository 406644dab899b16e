// Listener for a named custom event.
#include "engine/events/EventListenerCustom.h"

namespace zen {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, std::function<void(EventCustom*)> fn) {
    auto* l = new EventListenerCustom(eventName, std::move(fn));
    l->autorelease();
    return l;
}

}  // namespace zen
