// A window-sized node that can receive single touches and keys through overridable handlers.
#pragma once

#include "engine/core/Node.h"
#include "engine/events/KeyCode.h"

namespace zen {

class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;

class Layer : public Node {
public:
    static Layer* create() { return createNode<Layer>(); }

    Layer();
    ~Layer() override;
    bool init() override;

    // Registers a single-touch listener bound to this layer that calls the handlers below.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return wantTouch_; }
    // Whether a touch this layer claims is hidden from what lies behind it (default true).
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowTouches_; }
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return wantKeys_; }

    // Return true to claim the touch.
    virtual bool onTouchBegan(Touch* /*touch*/, Event* /*event*/) { return false; }
    virtual void onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {}
    virtual void onKeyPressed(KeyCode /*key*/, Event* /*event*/) {}
    virtual void onKeyReleased(KeyCode /*key*/, Event* /*event*/) {}

    // Listeners are dropped with cleanup; the layer re-registers them when it enters again.
    void onEnter() override;
    void cleanup() override;

private:
    void registerListeners();

    // Held so that a listener dropped by the dispatcher (cleanup, reset) can still be asked.
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    RefPtr<EventListenerKeyboard> keyListener_;
    bool wantTouch_ = false;
    bool wantKeys_ = false;
    bool swallowTouches_ = true;
};

}  // namespace zen
