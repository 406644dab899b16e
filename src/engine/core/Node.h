// The scene-graph node: transform, colour, children, actions, schedules and drawing order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/DrawContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace zen {

class Action;
class Touch;

// Allocates T, runs its init() and hands it out autoreleased; null when init() fails.
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new (std::nothrow) T(std::forward<Args>(args)...);
    if (!node) return nullptr;
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create() { return createNode<Node>(); }

    Node();
    ~Node() override;

    // Subclasses set themselves up here; false discards the node.
    virtual bool init() { return true; }

    // ---- transform ----
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(x, position_.y); }
    void setPositionY(float y) { setPosition(position_.x, y); }

    // Normalised: (0, 0) bottom-left of the content, (1, 1) top-right.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    // When set (scenes and layers), the position places the bottom-left corner while scale and
    // rotation still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float sx);
    void setScaleY(float sy);
    // The x scale (the uniform scale when both are equal).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise; any value (e.g. 1080) is kept as given.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space (includes this node's scale and rotation).
    Rect getBoundingBox() const;
    // True when the world point falls inside the content rectangle.
    bool hitTest(const Vec2& worldPoint) const;

    // ---- look ----
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // False when this node or any ancestor is hidden.
    bool isVisibleInTree() const;

    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // Cascading nodes pass their displayed opacity / colour on to their children. On by default.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Own value combined with what the ancestors cascade down.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Hooks for frame animations and progress actions; nodes that can show them override.
    virtual void setDisplayFrameName(const std::string& frameName);
    virtual void setPercentage(float percent);
    virtual float getPercentage() const { return 0.0f; }

    // ---- identity ----
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Expires when this node is destroyed (not when it is merely removed: a removed node lives
    // until its last owner lets go). WeakPtr and the services' callback owners watch it.
    std::weak_ptr<const void> lifetime() const;
    // Opaque to the engine: never read, copied or freed by it.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // ---- tree ----
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return parent_; }
    // In the order they were added (drawing order is by z, see visit()). Copy before mutating
    // the tree while iterating.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    template <class T>
    T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    // Depth-first, pre-order, children in added order; this node is not considered.
    Node* findDescendantByName(const std::string& name) const;

    // Removal with cleanup stops the child's actions, schedules and event listeners.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // Higher z draws later and receives touches first; equal z keeps the order of arrival
    // (a node whose z changes counts as newly arrived among its equals).
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    uint64_t getOrderOfArrival() const { return arrival_; }
    // Children in drawing order: z ascending, equals by arrival.
    std::vector<Node*> getSortedChildren() const;

    // ---- life cycle ----
    // Called when the node (or an ancestor) joins the running scene / leaves it. Overrides must
    // call the base version.
    virtual void onEnter();
    virtual void onExit();
    // True while the node is part of the running scene.
    bool isRunning() const { return running_; }
    // Stops actions and schedules and drops event listeners, for this node and its subtree.
    virtual void cleanup();

    // ---- actions ----
    // Starts on the next frame; a running action is given a copy. Returns the action run.
    Action* runAction(Action* action);
    Action* run(Action* action) { return runAction(action); }
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    size_t getNumberOfRunningActionsByTag(int tag) const;

    // ---- schedules (advance only while the node is running) ----
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // Calls fn every `interval` seconds (0 = every frame), `times` calls in all (0 = until
    // unscheduled), the first after `delay` (or after one interval when delay is 0).
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, unsigned times, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- drawing ----
    // Draws the subtree: children with z < 0, then this node, then the others. Hidden nodes and
    // their subtrees are skipped. `inherited` is what the parent cascades down.
    virtual void visit(DrawContext& ctx, const AffineTransform& parentWorld, const DrawState& inherited);
    // What this node displays given what its parent hands down, and what it hands on to its
    // children (for nodes that draw their subtree in their own way, e.g. clipping).
    DrawState displayedState(const DrawState& inherited) const;
    DrawState stateForChildren(const DrawState& displayed) const;
    // Draws this node alone; `state` holds its displayed opacity and colour.
    virtual void draw(DrawContext& ctx, const AffineTransform& world, const DrawState& state);

protected:
    // Lets subclasses react to geometry changes (e.g. re-layout).
    virtual void onTransformChanged() {}

private:

    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    void setParent(Node* parent) { parent_ = parent; }

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;

    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
    int localZ_ = 0;
    uint64_t arrival_ = 0;

    bool running_ = false;
    bool updateScheduled_ = false;
    // Made on first request: most nodes are never watched.
    mutable std::shared_ptr<const char> lifetime_;
};

}  // namespace zen
