// Base of every listener: enabled flag, the node it belongs to, and whether it is registered.
#pragma once

#include "engine/core/Ref.h"

namespace zen {

class Node;

class EventListener : public Ref {
public:
    enum class Kind { TouchOneByOne, Keyboard, Custom };

    Kind getKind() const { return kind_; }
    // A disabled listener hears nothing, not even the rest of a touch it claimed.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The node this listener belongs to and leaves with; for touches and keys its place in the
    // scene graph also orders the listener. Null for global listeners.
    Node* getAssociatedNode() const { return node_; }
    // False once removed from the dispatcher (a removed listener is never called again).
    bool isRegistered() const { return registered_; }

protected:
    explicit EventListener(Kind kind) : kind_(kind) {}

private:
    friend class EventDispatcher;

    Kind kind_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
};

}  // namespace zen
