// Scroll view dragging. A touch on a child reaches us through interceptTouchEvent; past the drag
// threshold the content follows the finger and the child's touch is cancelled.
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"

namespace zen {

// Moves an inner container behind a clipping view, keeping its position between minPosition and
// zero. Touches arrive either through interceptTouchEvent, for children, or through the onTouch
// handlers, for the view itself, and both feed the same press, move and release steps. press
// records the starting point, move derives each position from it, and release springs the
// container back if it was pulled past an edge. The state describes one touch at a time, and
// tracking_ tells whether one is under way.
bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    inner_->setAnchorPoint(Vec2::ZERO);
    inner_->setPropagateTouchEvents(true);
    addChild(inner_, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

bool ScrollView::isProtectedChild(const Node* child) const {
    return child == inner_ || Layout::isProtectedChild(child);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The size can change before init has made the container, hence the null test. Passing the
    // container's current size back in stretches it if the view has outgrown it and clamps its
    // position again.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    const Size old = inner_->getContentSize();
    const Vec2 oldPos = inner_->getPosition();
    // The new size must be set before the position, because clamping reads it. With a view 200
    // high, a container 300 high at y -100 that grows to 500 moves to -100 + 300 - 500 = -300, so
    // its top edge stays at 200.
    inner_->setContentSize(fitted);
    // Keep the top edge put, so content added below does not shift what is shown.
    setInnerContainerPosition(Vec2(oldPos.x, oldPos.y + old.height - fitted.height));
}

Vec2 ScrollView::minPosition() const {
    const Size view = getContentSize();
    const Size inner = inner_->getContentSize();
    // A view of 200 over a container of 500 gives -300. The cap at 0 pins a container smaller than
    // the view to the origin and keeps the lower limit from passing the upper one.
    return Vec2(std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampToBounds(const Vec2& p) const {
    const Vec2 lo = minPosition();
    return Vec2(clampf(p.x, lo.x, 0.0f), clampf(p.y, lo.y, 0.0f));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // A spring-back still running would overwrite the position set here on its next step.
    inner_->stopActionByTag(kBounceActionTag);
    inner_->setPosition(clampToBounds(position));
}

// The container is placed by its bottom-left corner and y grows upwards, so the top shows at the
// lowest position and the bottom at 0.
void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(inner_->getPositionX(), minPosition().y)); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), 0)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, inner_->getPositionY())); }
void ScrollView::jumpToRight() { setInnerContainerPosition(Vec2(minPosition().x, inner_->getPositionY())); }

// ---- dragging ----

void ScrollView::press(const Vec2& worldPoint) {
    // Stopped before the position is read, so a touch catches the content in mid-spring and the
    // drag starts from there. If no drag follows, release starts the spring again.
    inner_->stopActionByTag(kBounceActionTag);
    dragging_ = false;
    // Measured in the view's space, not the container's, because the container moves during the
    // drag.
    pressLocal_ = convertToNodeSpace(worldPoint);
    pressInner_ = inner_->getPosition();
}

bool ScrollView::move(const Vec2& worldPoint) {
    if (direction_ == Direction::None) return false;
    // Always taken from the press point, not from the last move, so the position depends only on
    // where the finger is now and small errors don't add up.
    Vec2 offset = convertToNodeSpace(worldPoint) - pressLocal_;
    if (direction_ == Direction::Vertical) offset.x = 0;
    if (direction_ == Direction::Horizontal) offset.y = 0;
    bool started = false;
    if (!dragging_) {
        // The locked axis was zeroed above, so sideways travel doesn't count towards a vertical
        // drag. Exactly 7 is still a tap.
        if (offset.length() <= kDragThreshold) return false;
        dragging_ = started = true;
    }
    Vec2 target = pressInner_ + offset;
    if (!bounce_) {
        target = clampToBounds(target);
    } else {
        // Past the edge the content moves at half the finger's speed.
        const Vec2 clamped = clampToBounds(target);
        // With the upper limit at 0, a target of 40 is clamped to 0 and shown at 20.
        target = clamped + (target - clamped) * 0.5f;
    }
    inner_->setPosition(target);
    return started;
}

void ScrollView::release() {
    tracking_ = false;
    trackedTouch_ = nullptr;
    dragging_ = false;
    const Vec2 inBounds = clampToBounds(inner_->getPosition());
    if (inBounds == inner_->getPosition()) return;
    // The tag is what lets press and setInnerContainerPosition find and stop this action.
    inner_->runAction(tagged(easeSineOut(moveTo(kBounceBackTime, inBounds)), kBounceActionTag));
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    const Vec2 p = touch->getLocation();
    switch (type) {
        case TouchEventType::Began:
            tracking_ = true;
            trackedTouch_ = touch;
            press(p);
            break;
        case TouchEventType::Moved:
            // move returns true only when the drag starts, so the child is cancelled once and not
            // on each later move. The sender test keeps the view from cancelling its own touch.
            if (tracking_ && move(p) && sender != this) sender->cancelCurrentTouch();
            break;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled:
            if (tracking_) release();
            break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A child that does not swallow has already routed this touch to us.
    if (tracking_ && trackedTouch_.get() == touch) return false;
    if (!Widget::onTouchBegan(touch, event)) return false;
    tracking_ = true;
    trackedTouch_ = touch;
    press(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    if (tracking_) move(touch->getLocation());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Widget::onTouchEnded(touch, event);
    // tracking_ may already have been cleared through interceptTouchEvent, in which case there is
    // nothing left to release.
    if (tracking_) release();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Widget::onTouchCancelled(touch, event);
    if (tracking_) release();
}

// ---- copies ----

void ScrollView::copyProperties(const Widget* from) {
    Layout::copyProperties(from);
    auto* other = dynamic_cast<const ScrollView*>(from);
    if (!other) return;
    direction_ = other->direction_;
    bounce_ = other->bounce_;
    // Set directly, without clamping, so the copy shows exactly the same place. The touch state is
    // not copied, and the copy starts idle.
    inner_->setContentSize(other->inner_->getContentSize());
    inner_->setPosition(other->inner_->getPosition());
}

void ScrollView::copyChildren(const Widget* from) {
    Layout::copyChildren(from);
    auto* other = dynamic_cast<const ScrollView*>(from);
    if (!other) return;
    for (const auto& child : other->inner_->getChildren()) {
        if (Node* copy = cloneNode(child.get())) inner_->addChild(copy, child->getLocalZOrder());
    }
}

}  // namespace zen
