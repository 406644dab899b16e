// Listener for a named custom event.
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace zen {

// Ties an event name, which the dispatcher matches, to one callback, both fixed at construction;
// create() hands out an autoreleased instance, for the dispatcher to keep.
class EventCustom;

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> fn);
    EventListenerCustom(std::string eventName, std::function<void(EventCustom*)> fn)
        : EventListener(Kind::Custom), name_(std::move(eventName)), fn_(std::move(fn)) {}

    const std::string& getEventName() const { return name_; }
    // Does nothing when no callback was given.
    void invoke(EventCustom* event) { if (fn_) fn_(event); }

private:
    std::string name_;
    std::function<void(EventCustom*)> fn_;
};

}  // namespace zen
