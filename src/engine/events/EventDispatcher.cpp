// Delivers touches, keys and custom events to listeners; safe to change from inside a callback.
#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/Touch.h"

namespace zen {

namespace {

// Nodes of the tree in drawing order; hidden subtrees are left out unless asked for.
void collectDrawOrder(Node* node, bool withHidden, std::vector<Node*>& out) {
    // A hidden node drops its whole subtree, since the return comes before its children are
    // visited.
    if (!withHidden && !node->isVisible()) return;
    std::vector<Node*> children = node->getSortedChildren();
    // Children with a negative z-order are drawn behind their parent, so they go out first;
    // getSortedChildren() must give ascending z. With children at -1, 0 and 2 the result is -1,
    // the parent, 0, 2.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], withHidden, out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i], withHidden, out);
}

// Whether a claimant still hears the rest of its touch: a listener whose node has left the
// running scene (removed without cleanup, or its scene replaced) hears nothing more.
bool stillListening(const EventListener& l) {
    return l.isRegistered() && l.isEnabled() && (!l.getAssociatedNode() || l.getAssociatedNode()->isRunning());
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Someone may still hold a listener; clearing the flag lets it report that it is off the list.
    for (auto& l : listeners_) l->registered_ = false;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        logError("events", "listener or node missing; listener not added");
        return;
    }
    // The flag sits on the listener, so this also refuses one that is registered with another
    // dispatcher.
    if (listener->registered_) {
        logError("events", "listener added twice ignored");
        return;
    }
    listener->node_ = node;
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListener(EventListenerCustom* listener) {
    if (!listener) return;
    if (listener->registered_) {
        logError("events", "listener added twice ignored");
        return;
    }
    // node_ stays null, as it starts and as unregister() leaves it, so the event's current target
    // is null for such a listener.
    listener->registered_ = true;
    listeners_.emplace_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> fn) {
    auto* l = EventListenerCustom::create(eventName, std::move(fn));
    addEventListener(l);
    return l;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> fn,
                                                             Node* owner) {
    auto* l = EventListenerCustom::create(eventName, std::move(fn));
    if (!owner) {
        // Falling back to a global listener would let a closed view hear the event.
        logError("events", "custom listener for '" + eventName + "' without its node; not added");
        // Still a valid pointer, but unregistered and only autoreleased, so a caller that stores
        // it needs a reference of its own.
        return l;
    }
    addEventListenerWithSceneGraphPriority(l, owner);
    return l;
}

// Dispatch loops work on copies of the list, so the cleared flag is what silences a listener
// removed in mid-dispatch. Clearing node_ drops the raw pointer before the node can go away. The
// caller must hold a reference, as the entry is already off the list.
void EventDispatcher::unregister(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it == listeners_.end()) return;
    RefPtr<EventListener> keep = *it;  // the caller may be running inside this listener
    listeners_.erase(it);
    unregister(keep.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<RefPtr<EventListener>> gone;
    // The kind is checked first because the cast below holds only for custom listeners. Matches
    // are kept in gone so that they outlive their removal from the list and can then be marked.
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) {
        if (l->kind_ != EventListener::Kind::Custom) return false;
        if (static_cast<EventListenerCustom*>(l.get())->getEventName() != eventName) return false;
        gone.push_back(l);
        return true;
    });
    for (auto& l : gone) unregister(l.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<RefPtr<EventListener>> gone;
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) {
        if (l->node_ != node) return false;
        gone.push_back(l);
        return true;
    });
    for (auto& l : gone) unregister(l.get());
    if (recursive)
        for (auto& c : node->getChildren()) removeEventListenersForTarget(c.get(), true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> gone;
    // Swapping empties the list before anything is unregistered or released, and clearing the
    // touches makes their later moves and ends fall through unheard.
    gone.swap(listeners_);
    for (auto& l : gone) unregister(l.get());
    touches_.clear();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName) {
    // A copy with references: callbacks may add or remove listeners without upsetting the loop,
    // and ones added now wait for the next dispatch.
    std::vector<RefPtr<EventListener>> targets;
    for (auto& l : listeners_)
        if (l->kind_ == EventListener::Kind::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName)
            targets.push_back(l);
    EventCustom event(eventName);
    for (auto& l : targets) {
        // Listeners removed by an earlier one in this dispatch hear nothing.
        if (!l->registered_ || !l->enabled_) continue;
        event.setCurrentTarget(l->node_);
        static_cast<EventListenerCustom*>(l.get())->invoke(&event);
        if (event.isStopped()) break;
    }
}

// Snapshot of the enabled listeners of one kind, front-most first. Each collected node gets its
// index in drawing order as a rank, and listeners are sorted by descending rank: with A on rank 0
// and B, C on rank 2, the result is B, C, A. Without a scene it is empty.
std::vector<RefPtr<EventListener>> EventDispatcher::graphOrdered(EventListener::Kind kind) {
    std::vector<RefPtr<EventListener>> out;
    Scene* scene = sceneSource_ ? sceneSource_() : Director::getInstance()->getRunningScene();
    if (!scene) return out;
    std::vector<Node*> order;
    // Touches go only to what can be seen; keys reach every running layer that asked for them.
    collectDrawOrder(scene, kind == EventListener::Kind::Keyboard, order);
    std::map<const Node*, size_t> rank;
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    // Positions rather than pointers are sorted, and they are gathered in ascending order, so the
    // stable sort keeps listeners of equal rank as added.
    std::vector<std::pair<size_t, size_t>> keyed;  // (rank, position among listeners)
    for (size_t i = 0; i < listeners_.size(); ++i) {
        const auto& l = listeners_[i];
        if (l->kind_ != kind || !l->enabled_ || !l->node_ || !l->node_->isRunning()) continue;
        auto it = rank.find(l->node_);
        if (it == rank.end()) continue;  // hidden, or in no running scene
        keyed.emplace_back(it->second, i);
    }
    // Front-most node first; listeners of one node in the order they were added.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [r, i] : keyed) out.push_back(listeners_[i]);
    return out;
}

// Offers a new touch to the listeners from front to back and remembers those that claim it; later
// phases go to these alone, without another walk of the scene.
void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    if (touches_.count(id)) {
        // A began without its end (lost window focus); close the old touch first.
        finishTouch(id, touches_[id].touch->getLocation(), true);
    }
    ActiveTouch active;
    active.touch = makeRef<Touch>(id, location);
    std::vector<RefPtr<EventListener>> ordered = graphOrdered(EventListener::Kind::TouchOneByOne);
    EventTouch event(EventTouch::Phase::Began);
    for (auto& l : ordered) {
        if (!l->registered_ || !l->enabled_) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!touchListener->onTouchBegan) continue;
        event.setCurrentTarget(l->node_);
        auto began = touchListener->onTouchBegan;  // the handler may replace itself
        const bool claimed = began(active.touch.get(), &event);
        // A handler that removed its own listener may still return true; such a claim is dropped,
        // and it does not swallow either.
        if (claimed && l->registered_) {
            active.claimants.push_back(l);
            if (touchListener->isSwallowTouches()) break;
        }
        // Stopping works without a claim too: listeners behind miss the touch even if this one
        // returned false.
        if (event.isStopped()) break;
    }
    // An unclaimed touch is not stored, so its moves and end find no entry and return at once.
    if (!active.claimants.empty()) touches_[id] = std::move(active);
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    // Copies, because a handler may end this touch or start another, which changes touches_ and
    // could leave the iterator dangling.
    RefPtr<Touch> touch = it->second.touch;
    std::vector<RefPtr<EventListener>> claimants = it->second.claimants;
    touch->moveTo(location);
    EventTouch event(EventTouch::Phase::Moved);
    for (auto& l : claimants) {
        if (!stillListening(*l)) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        event.setCurrentTarget(l->node_);
        if (auto moved = touchListener->onTouchMoved) moved(touch.get(), &event);  // may replace itself
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) { finishTouch(id, location, false); }

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) { finishTouch(id, location, true); }

void EventDispatcher::finishTouch(int id, const Vec2& location, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);  // a handler may start a new touch with the same id
    // moveTo() would set the previous location to the current one and lose the last step. A touch
    // moved from x 10 to 14 and ended at 14 still has a delta of 4.
    if (active.touch->getLocation() != location) active.touch->moveTo(location);
    EventTouch event(cancelled ? EventTouch::Phase::Cancelled : EventTouch::Phase::Ended);
    for (auto& l : active.claimants) {
        if (!stillListening(*l)) continue;
        auto* touchListener = static_cast<EventListenerTouchOneByOne*>(l.get());
        event.setCurrentTarget(l->node_);
        auto& fn = cancelled ? touchListener->onTouchCancelled : touchListener->onTouchEnded;
        if (fn) {
            auto call = fn;  // the handler may replace itself
            call(active.touch.get(), &event);
        }
        if (event.isStopped()) break;
    }
}

// Presses and releases run through the same front-to-back list, here with listeners on hidden
// nodes included. The callback is copied before the call, so a handler may replace it;
// stopPropagation() still ends the loop.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    std::vector<RefPtr<EventListener>> ordered = graphOrdered(EventListener::Kind::Keyboard);
    EventKeyboard event(key, pressed);
    for (auto& l : ordered) {
        if (!l->registered_ || !l->enabled_) continue;
        auto* keyListener = static_cast<EventListenerKeyboard*>(l.get());
        event.setCurrentTarget(l->node_);
        auto fn = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
        if (fn) fn(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace zen
