// Touch handling, enabled/bright/highlighted states and deep copies of widgets.
#include "engine/ui/Widget.h"

#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/Sprite.h"

namespace zen {

// Turns touches from a scene-graph listener into highlight changes, touch callbacks and clicks. A
// touch that onTouchBegan() accepts sets touchActive_, and the widget's own callbacks run only
// while it is followed; enclosing widgets hear of each step first and may end it through
// cancelCurrentTouch(). The content size comes either from the content or from the remembered
// customSize_, with onSizeChanged() as the layout hook. Copies are built in clone() from a blank
// instance, its settings, then its children, with cloneNode() handling plain nodes.
Widget::Widget() = default;

Widget::~Widget() {
    // The listener's handlers capture a raw this, so it must not stay registered after the widget
    // is gone.
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
}

bool Widget::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

// ---- states ----

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    updateListener();
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    bright_ = enabled;
    // Cleared directly rather than through setHighlighted(), so the look is refreshed once, with
    // all three flags already final.
    if (!enabled) highlighted_ = false;
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::updateListener() {
    auto& dispatcher = Director::getInstance()->getEventDispatcher();
    if (!touchEnabled_) {
        if (listener_ && listener_->isRegistered()) dispatcher.removeEventListener(listener_);
        listener_ = nullptr;
        return;
    }
    // onEnter() calls this each time, so a listener that is still registered is kept instead of
    // being added twice.
    if (listener_ && listener_->isRegistered()) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallowTouches_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::onEnter() {
    Node::onEnter();
    // Cleanup drops the listener; a widget that comes back into a scene listens again.
    if (touchEnabled_) updateListener();
}

void Widget::onExit() {
    // A widget leaving the scene mid-touch still reports Cancelled and drops its highlight.
    if (touchActive_) cancelCurrentTouch();
    Node::onExit();
}

void Widget::cleanup() {
    Node::cleanup();
    if (listener_ && listener_->isRegistered())
        Director::getInstance()->getEventDispatcher().removeEventListener(listener_);
    listener_ = nullptr;
}

// ---- size ----

void Widget::setContentSize(const Size& size) {
    // Remembered even under "ignore": a 200 x 50 set now takes effect once
    // ignoreContentAdaptWithSize(false) is called.
    customSize_ = size;
    if (ignoreContentSize_) return;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreContentSize_ = ignore;
    Node::setContentSize(ignore ? naturalContentSize() : customSize_);
    onSizeChanged();
}

void Widget::contentSizeMayHaveChanged() {
    if (!ignoreContentSize_) return;
    const Size natural = naturalContentSize();
    // An unchanged size skips the layout; a subclass whose content changed at the same size has to
    // call onSizeChanged() itself.
    if (natural == getContentSize()) return;
    Node::setContentSize(natural);
    onSizeChanged();
}

// ---- hit testing ----

bool Widget::hitTestPoint(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Every clipping ancestor is checked, not just the nearest: in nested lists the point must lie
    // inside each of them.
    for (Node* up = getParent(); up; up = up->getParent()) {
        auto* w = dynamic_cast<Widget*>(up);
        if (w && w->clipsChildren() && !w->hitTestPoint(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getParentWidget() const {
    for (Node* up = getParent(); up; up = up->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(up)) return w;
    }
    return nullptr;
}

// ---- touches ----

bool Widget::onTouchBegan(Touch* touch, Event*) {
    touchActive_ = false;
    if (!touchEnabled_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    const Vec2 p = touch->getLocation();
    if (!hitTestPoint(p) || !isClippingParentContainsPoint(p)) return false;

    RefPtr<Widget> keep(this);  // a handler may remove the widget
    touchActive_ = true;
    touchBeganPosition_ = touchMovePosition_ = p;
    setHighlighted(true);
    propagateToParent(TouchEventType::Began, touch);
    // The parent, or a look change, may have cancelled the touch by now; then the callback has
    // already had its Cancelled and must not get Began.
    if (touchActive_) dispatchTouchEvent(TouchEventType::Began);
    // The touch stays claimed even if it was cancelled above, so later moves still arrive here and
    // pass on to the parent.
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    const Vec2 p = touch->getLocation();
    touchMovePosition_ = p;
    // Sliding off the widget drops the highlight and sliding back restores it; the touch itself
    // stays active.
    if (touchActive_) setHighlighted(hitTestPoint(p) && isClippingParentContainsPoint(p));
    // Runs even when touchActive_ is false, so a parent that took the touch over keeps receiving
    // its moves.
    propagateToParent(TouchEventType::Moved, touch);
    if (touchActive_) dispatchTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    const Vec2 p = touch->getLocation();
    touchEndPosition_ = p;
    propagateToParent(TouchEventType::Ended, touch);
    if (!touchActive_) return;
    // Cleared before any callback, so a handler that removes the widget does not trigger a second,
    // cancelling event through onExit().
    touchActive_ = false;
    setHighlighted(false);
    // Checked anew at release: a widget disabled, hidden or scrolled away during the touch reports
    // Cancelled and no click.
    const bool inside = enabled_ && touchEnabled_ && isVisibleInTree() && hitTestPoint(p) &&
                        isClippingParentContainsPoint(p);
    if (!inside) {
        dispatchTouchEvent(TouchEventType::Cancelled);
        return;
    }
    dispatchTouchEvent(TouchEventType::Ended);
    onTapped();
    if (clickCallback_) {
        ClickCallback click = clickCallback_;  // the handler may replace itself
        click(this);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    propagateToParent(TouchEventType::Cancelled, touch);
    cancelCurrentTouch();
}

void Widget::cancelCurrentTouch() {
    if (!touchActive_) return;
    RefPtr<Widget> keep(this);
    // Cleared first, so a handler that calls this again returns at once and Cancelled is sent a
    // single time.
    touchActive_ = false;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::Cancelled);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // The copy keeps the running function alive if the handler installs another one.
    TouchCallback callback = touchCallback_;
    callback(this, type);
}

void Widget::propagateToParent(TouchEventType type, Touch* touch) {
    if (!propagateTouches_) return;
    if (Widget* parent = getParentWidget()) {
        // The handler may remove the parent from the scene, so it is held for the length of the
        // call.
        RefPtr<Widget> keep(parent);
        parent->interceptTouchEvent(type, this, touch);
    }
}

// The base version only forwards upwards, keeping the original sender, until an override handles
// the touch or a widget with propagation off stops it.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagateTouches_) return;
    if (Widget* parent = getParentWidget()) {
        RefPtr<Widget> keep(parent);
        parent->interceptTouchEvent(type, sender, touch);
    }
}

// ---- copies ----

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    // Settings go first because subclasses such as TextAtlas build their internal parts there.
    copy->copyProperties(this);
    copy->copyChildren(this);
    return copy;
}

void Widget::copyNodeProperties(const Node* from, Node* to) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
    to->setPosition(from->getPosition());
    to->setScaleX(from->getScaleX());
    to->setScaleY(from->getScaleY());
    to->setRotation(from->getRotation());
    to->setVisible(from->isVisible());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setLocalZOrder(from->getLocalZOrder());
    // User data belongs to whoever set it, so a copy starts without any.
    if (auto* w = dynamic_cast<Widget*>(to)) {
        auto* src = dynamic_cast<const Widget*>(from);
        // A plain node has no custom size, so its content size stands in.
        w->customSize_ = src ? src->customSize_ : from->getContentSize();
        // The Node version is called on purpose: the Widget override would overwrite customSize_,
        // ignore the size under "ignore" and start a layout.
        w->Node::setContentSize(from->getContentSize());
    } else {
        to->setContentSize(from->getContentSize());
    }
}

// The highlight and the current touch are left out, so a widget copied while pressed starts out
// released.
void Widget::copyProperties(const Widget* from) {
    ignoreContentSize_ = from->ignoreContentSize_;
    copyNodeProperties(from, this);
    enabled_ = from->enabled_;
    bright_ = from->bright_;
    swallowTouches_ = from->swallowTouches_;
    propagateTouches_ = from->propagateTouches_;
    // Whatever the functions captured is copied as it is, so they may still refer to the
    // original's objects; the sender argument is the copy.
    touchCallback_ = from->touchCallback_;
    clickCallback_ = from->clickCallback_;
    // The setter creates the copy's own listener, which reads swallowTouches_, so that flag is
    // copied earlier.
    setTouchEnabled(from->touchEnabled_);
    onPressStateChanged();
}

void Widget::copyChildren(const Widget* from) {
    for (const auto& child : from->getChildren()) {
        // Copying these too would double the parts that the copy makes for itself.
        if (from->isProtectedChild(child.get())) continue;
        if (Node* copy = cloneNode(child.get())) addChild(copy, child->getLocalZOrder());
    }
}

Node* Widget::cloneNode(const Node* node) {
    if (!node) return nullptr;
    if (auto* widget = dynamic_cast<const Widget*>(node)) return widget->clone();
    Node* copy = nullptr;
    // Exact types are compared, so a subclass of Sprite or Label is skipped with a warning instead
    // of being copied as its base and losing its own data.
    if (typeid(*node) == typeid(Node)) {
        copy = Node::create();
    } else if (typeid(*node) == typeid(Sprite)) {
        auto* from = static_cast<const Sprite*>(node);
        Sprite* sprite = from->getSpriteFrame() ? Sprite::createWithSpriteFrame(from->getSpriteFrame()) : Sprite::create();
        if (sprite) {
            sprite->setFlippedX(from->isFlippedX());
            sprite->setFlippedY(from->isFlippedY());
            sprite->setBlendMode(from->getBlendMode());
        }
        copy = sprite;
    } else if (typeid(*node) == typeid(Label)) {
        auto* from = static_cast<const Label*>(node);
        Label* label = Label::createWithTTF(from->getString(), from->getFontFile(), from->getFontSize(),
                                            from->getDimensions(), from->getHorizontalAlignment(),
                                            from->getVerticalAlignment());
        label->setTextColor(from->getTextColor());
        if (from->getOutlineSize() > 0) label->enableOutline(from->getOutlineColor(), from->getOutlineSize());
        if (from->isShadowEnabled()) label->enableShadow(from->getShadowColor(), from->getShadowOffset(), from->getShadowBlur());
        label->setMaxLineWidth(from->getMaxLineWidth());
        copy = label;
    } else if (typeid(*node) == typeid(LabelAtlas)) {
        auto* from = static_cast<const LabelAtlas*>(node);
        copy = LabelAtlas::create(from->getString(), from->getCharMapFile(), from->getItemWidth(),
                                  from->getItemHeight(), from->getStartChar());
    }
    if (!copy) {
        logWarn("ui", std::string("clone: skipped a child of a kind that cannot be copied: ") +
                          (node->getName().empty() ? typeid(*node).name() : node->getName()));
        // The children of a skipped node are left out along with it.
        return nullptr;
    }
    // Applied after creation, so the source's size and colours replace those the new node started
    // with.
    copyNodeProperties(node, copy);
    for (const auto& child : node->getChildren()) {
        if (Node* c = cloneNode(child.get())) copy->addChild(c, child->getLocalZOrder());
    }
    return copy;
}

}  // namespace zen
