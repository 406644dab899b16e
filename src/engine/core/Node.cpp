// The scene-graph node: transform, colour, children, actions, schedules and drawing order.
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

namespace zen {

namespace {

// Builds a tree in which a parent owns its children through RefPtr while a child points back with
// a plain pointer, and walks it for coordinates, life cycle and drawing. Adding goes through
// insertChild() and removal through detachChild(), which also run the enter and exit handlers for
// a running tree. Actions, timers and listeners live in services of the Director under this node's
// address, so the destructor and cleanup() must withdraw them. Drawing runs down from visit(),
// which multiplies transforms and hands on opacity and colour. One counter gives out rising
// arrival numbers, which order siblings of equal z.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

const std::string kUpdateKey = "__update";

}  // namespace

Node::Node() : arrival_(nextArrival()) {}

Node::~Node() {
    lifetime_.reset();  // first: watchers must not reach a node that is being torn down
    Director* director = Director::getInstance();
    director->getActionManager().removeAllActionsFromTarget(this);
    director->getScheduler().unscheduleAllForTarget(this);
    director->getEventDispatcher().removeEventListenersForTarget(this);
    // Children that have other owners outlive this node, so their back pointer must not be left
    // dangling.
    for (auto& child : children_) child->setParent(nullptr);
}

// ---- transform ----

void Node::setPosition(const Vec2& p) {
    // Like the other transform setters, this stores first and then calls the hook, even when the
    // value is unchanged; an override that sets a transform property of the same node re-enters
    // it.
    position_ = p;
    onTransformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
    onTransformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    onTransformChanged();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    onTransformChanged();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    onTransformChanged();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    onTransformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    onTransformChanged();
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale and rotate about the anchor, then put the anchor at the position (or, when the
    // anchor is ignored for positioning, put the bottom-left corner there).
    const Vec2 anchor = getAnchorPointInPoints();
    // With content 100 x 50, a centred anchor and position (200, 100), the anchor lands on (200,
    // 100), or on (250, 125) when ignored, which leaves the corner of an unscaled, unrotated node
    // at (200, 100).
    const Vec2 place = ignoreAnchor_ ? position_ + anchor : position_;
    return AffineTransform::translation(place.x, place.y) * AffineTransform::rotationDegrees(rotation_) *
           AffineTransform::scaling(scaleX_, scaleY_) * AffineTransform::translation(-anchor.x, -anchor.y);
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor is multiplied on the left, because the rightmost transform acts on the point
    // first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, contentSize_));
}

bool Node::hitTest(const Vec2& worldPoint) const {
    const AffineTransform world = getNodeToWorldTransform();
    if (world.a * world.d - world.b * world.c == 0) return false;  // collapsed: covers nothing
    return Rect(Vec2::ZERO, contentSize_).containsPoint(world.inverted().apply(worldPoint));
}

// ---- look ----

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    float value = opacity_;
    // Stops at the first ancestor that does not cascade, so nothing above it counts either. Own
    // 255 under cascading ancestors of 102 and 100 goes to 102, then 40. The byte conversion
    // happens once here but at each level in displayedState(), so the two can differ slightly.
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->cascadeOpacity_) value = value * p->opacity_ / 255.0f;
        else break;
    return toByte(value);
}

Color3B Node::getDisplayedColor() const {
    float r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeColor_) break;
        r = r * p->color_.r / 255.0f;
        g = g * p->color_.g / 255.0f;
        b = b * p->color_.b / 255.0f;
    }
    return {toByte(r), toByte(g), toByte(b)};
}

void Node::setDisplayFrameName(const std::string& frameName) {
    logWarn("node", "node '" + name_ + "' cannot show frame " + frameName);
}

void Node::setPercentage(float) {}

// ---- identity ----

std::weak_ptr<const void> Node::lifetime() const {
    if (!lifetime_) lifetime_ = std::make_shared<const char>('\0');
    return lifetime_;
}

// ---- tree ----

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child && !child->parent_) child->setTag(tag);
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->parent_) child->setName(name);
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!child) {
        logError("node", "addChild with a null child ignored");
        return;
    }
    if (child->parent_) {
        logError("node", "addChild of a node that already has a parent ignored ('" + child->name_ + "')");
        return;
    }
    // Starts at this node, so adding a node to itself is caught too.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            logError("node", "addChild that would make a cycle ignored ('" + child->name_ + "')");
            return;
        }
    }
    children_.emplace_back(child);
    child->setParent(this);
    child->localZ_ = z;
    // A fresh number puts the child after the siblings that share its z, even if it was created
    // earlier.
    child->arrival_ = nextArrival();
    // Comes last so that the handler sees the parent, z and order already in place. Under a parent
    // that is not running, the child enters later through the parent's onEnter().
    if (running_) child->onEnter();
}

// The first match in added order wins. Untagged children carry kInvalidTag, so searching for that
// value finds the first of them.
Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// A deep match under an early child wins over a direct child further along the list, because each
// subtree is searched before the next sibling.
Node* Node::findDescendantByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->findDescendantByName(name)) return found;
    }
    return nullptr;
}

// The index must be valid. The child exits and is cleaned up while still attached, so its handlers
// can reach the parent; the list and the back pointer change afterwards.
void Node::detachChild(size_t index, bool cleanupChild) {
    RefPtr<Node> child = children_[index];  // alive until the end of this call at least
    if (child->running_) child->onExit();
    if (cleanupChild) child->cleanup();
    // onExit handlers may have changed the child list; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->setParent(nullptr);
    // A node removed from inside its own step is kept until the step ends.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return detachChild(i, cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanupChild);
}

// Works from the back and rereads the size on each round, so handlers may change the list; a child
// they add is removed too.
void Node::removeAllChildrenWithCleanup(bool cleanupChildren) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanupChildren);
}

void Node::removeFromParentAndCleanup(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::setLocalZOrder(int z) {
    // An unchanged z must not renew the arrival number, or the node would move in front of its
    // equals.
    if (z == localZ_) return;
    localZ_ = z;
    arrival_ = nextArrival();
}

// Sorts a copy on each call; children_ keeps the added order. The pointers carry no ownership, so
// a caller that may change the tree must hold the nodes itself, as visit() does.
std::vector<Node*> Node::getSortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](const Node* l, const Node* r) {
        if (l->localZ_ != r->localZ_) return l->localZ_ < r->localZ_;
        return l->arrival_ < r->arrival_;
    });
    return out;
}

// ---- life cycle ----

void Node::onEnter() {
    // Set before the children are walked: a child that a handler removes and adds again then
    // enters in insertChild(), and the running_ test below keeps it from entering twice.
    running_ = true;
    Director::getInstance()->getScheduler().resumeTarget(this);
    // A child's onEnter may change the list; walk a snapshot that keeps the children alive.
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

// Children leave before their parent, the reverse of onEnter(). Timers are paused rather than
// removed, so a node taken out without cleanup resumes them with their elapsed time when it enters
// again.
void Node::onExit() {
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
    Director::getInstance()->getScheduler().pauseTarget(this);
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Needed separately, since unscheduleAllCallbacks() leaves the per-frame update in place.
    unscheduleUpdate();
    Director::getInstance()->getEventDispatcher().removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> snapshot = children_;
    for (auto& c : snapshot) c->cleanup();
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        logError("node", "runAction with a null action ignored");
        return nullptr;
    }
    RefPtr<Action> run = action;
    // The returned pointer then differs from the argument, and it is the one to pass to
    // stopAction().
    if (action->isRunning()) run = action->clone();  // one action object drives one node
    Director::getInstance()->getActionManager().addAction(run.get(), this);
    return run.get();
}

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager().removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() { Director::getInstance()->getActionManager().removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActions(this);
}

size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsByTag(this, tag);
}

// ---- schedules ----

void Node::scheduleUpdate() {
    updateScheduled_ = true;
    // The callback holds a plain this, which the destructor withdraws. Outside the running scene
    // it is registered paused, and onEnter() starts it.
    Director::getInstance()->getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_);
}

void Node::unscheduleUpdate() {
    if (!updateScheduled_) return;
    updateScheduled_ = false;
    Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    schedule(std::move(fn), interval, Scheduler::kForever, 0, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned times, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler().schedule(std::move(fn), this, interval, times, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    Director::getInstance()->getScheduler().scheduleOnce(std::move(fn), this, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() {
    // The per-frame update has its own switch and stays.
    Director::getInstance()->getScheduler().unscheduleTimersForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(key, this);
}

// ---- drawing ----

void Node::visit(DrawContext& ctx, const AffineTransform& parentWorld, const DrawState& inherited) {
    if (!visible_) return;
    const AffineTransform world = parentWorld * getNodeToParentTransform();
    const DrawState mine = displayedState(inherited);
    const DrawState down = stateForChildren(mine);

    // Keep the children alive even if a draw hook changes the tree.
    std::vector<Node*> order = getSortedChildren();
    std::vector<RefPtr<Node>> keep(order.begin(), order.end());
    size_t i = 0;
    // The index carries over to the second loop. With z values -1, 0 and 2, the child at -1 is
    // drawn, then this node, then 0 and 2.
    for (; i < order.size() && order[i]->localZ_ < 0; ++i) order[i]->visit(ctx, world, down);
    draw(ctx, world, mine);
    for (; i < order.size(); ++i) order[i]->visit(ctx, world, down);
}

DrawState Node::displayedState(const DrawState& inherited) const {
    DrawState mine;
    // 255 is neutral: own 51 under inherited 255 stays 51, and under 100 it becomes 51 * 100 / 255
    // = 20.
    mine.opacity = toByte(opacity_ * inherited.opacity / 255.0f);
    mine.color = {toByte(color_.r * inherited.color.r / 255.0f), toByte(color_.g * inherited.color.g / 255.0f),
                  toByte(color_.b * inherited.color.b / 255.0f)};
    return mine;
}

DrawState Node::stateForChildren(const DrawState& displayed) const {
    DrawState down;
    // A node that does not cascade hands on neutral values, so its children start from their own
    // and not from those of ancestors further up.
    down.opacity = cascadeOpacity_ ? displayed.opacity : uint8_t(255);
    down.color = cascadeColor_ ? displayed.color : Color3B::WHITE;
    return down;
}

void Node::draw(DrawContext&, const AffineTransform&, const DrawState&) {}

}  // namespace zen
