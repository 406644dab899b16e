// A key press or release.
#pragma once

#include "engine/events/Event.h"
#include "engine/events/KeyCode.h"

namespace zen {

// Carries one key and whether it went down or up, both fixed at construction, so one event serves
// a whole dispatch.
class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

}  // namespace zen
