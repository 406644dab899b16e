// Delivers touches, keys and custom events to listeners; safe to change from inside a callback.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace zen {

class EventCustom;
class EventListenerCustom;
class Node;
class Scene;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // A listener may belong to one node only, and leaves with it: when the node is cleaned up
    // (removed with cleanup, its scene replaced) or destroyed. Removal without cleanup keeps it.
    // Touch and key listeners are ordered by their node's place in the running scene: the node
    // drawn last hears first. Nodes that are hidden (or under a hidden ancestor) or not in the
    // running scene hear nothing.
    // A custom listener given a node hears its event while the node is alive and not cleaned up,
    // whether the node is running, hidden or detached: a view's listeners stop with the view.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Global custom listeners hear their event name until removed, whatever the scene graph
    // holds; they suit services, not views.
    void addEventListener(EventListenerCustom* listener);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> fn);
    // The custom listener bound to `owner` (see above); views use this one. A null owner adds
    // nothing: the returned listener is never called.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> fn, Node* owner);

    void removeEventListener(EventListener* listener);
    // Harmless for a name without listeners.
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    size_t listenerCount() const { return listeners_.size(); }

    // Synchronous, to every listener of the name present when the dispatch starts, in the order
    // they were added; one removed (or whose node was cleaned up) by an earlier one hears nothing.
    void dispatchCustomEvent(const std::string& eventName);

    // Entry points for the input back-end (and tests); locations in design units, y up.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    // Every key listener of a running node hears the key; keys are not swallowed.
    void dispatchKey(KeyCode key, bool pressed);

    // Scene-graph ordering is taken from this scene (the Director's running scene by default).
    void setSceneSource(std::function<Scene*()> source) { sceneSource_ = std::move(source); }

private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListener>> claimants;
    };

    std::vector<RefPtr<EventListener>> graphOrdered(EventListener::Kind kind);
    void finishTouch(int id, const Vec2& location, bool cancelled);
    void unregister(EventListener* listener);

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, ActiveTouch> touches_;
    std::function<Scene*()> sceneSource_;
};

}  // namespace zen
