// A named game event without data.
#pragma once

#include <string>

#include "engine/events/Event.h"

namespace zen {

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }

private:
    std::string name_;
};

}  // namespace zen
