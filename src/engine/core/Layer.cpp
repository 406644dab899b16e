// A window-sized node that can receive single touches and keys through overridable handlers.
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace zen {

// Keeps two wishes, for touches and for keys, apart from the listeners that fulfil them. The
// setters record a wish and remove a listener that is no longer wanted, then registerListeners
// creates whatever is wanted but absent. Since cleanup discards the listeners and leaves the flags
// alone, onEnter can restore the same input by running registerListeners again.
Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

Layer::~Layer() = default;

bool Layer::init() {
    // Read once here; Director::followWindowSize later changes it only while it still equals the
    // old visible size exactly.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    wantTouch_ = enabled;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    // Removal has to happen here because registerListeners drops no listener that is still
    // registered.
    if (!enabled && touchListener_) {
        events.removeEventListener(touchListener_.get());
        touchListener_ = nullptr;
    }
    registerListeners();
}

void Layer::setSwallowsTouches(bool swallow) {
    swallowTouches_ = swallow;
    // A live listener is changed in place; otherwise the stored flag is applied when the next one
    // is created.
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

void Layer::setKeyboardEnabled(bool enabled) {
    wantKeys_ = enabled;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    if (!enabled && keyListener_) {
        events.removeEventListener(keyListener_.get());
        keyListener_ = nullptr;
    }
    registerListeners();
}

void Layer::registerListeners() {
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    // The dispatcher may have dropped a listener on its own, as when Director::reset removes them
    // all. Without forgetting it here, the null tests below would take it for a working one and
    // never replace it.
    if (touchListener_ && !touchListener_->isRegistered()) touchListener_ = nullptr;
    if (keyListener_ && !keyListener_->isRegistered()) keyListener_ = nullptr;
    if (wantTouch_ && !touchListener_) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallowTouches_);
        // The handlers are virtual, so these calls reach a subclass's overrides.
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        events.addEventListenerWithSceneGraphPriority(l, this);
        touchListener_ = l;
    }
    if (wantKeys_ && !keyListener_) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this](KeyCode k, Event* e) { onKeyPressed(k, e); };
        l->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
        events.addEventListenerWithSceneGraphPriority(l, this);
        keyListener_ = l;
    }
}

void Layer::onEnter() {
    Node::onEnter();
    registerListeners();
}

void Layer::cleanup() {
    Node::cleanup();  // drops the listeners; onEnter brings them back
    touchListener_ = nullptr;
    keyListener_ = nullptr;
}

}  // namespace zen
