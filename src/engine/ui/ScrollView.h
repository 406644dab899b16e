// A clipped view onto a larger inner container that the player drags along one or both axes.
#pragma once

#include "engine/events/Touch.h"
#include "engine/ui/Layout.h"

namespace zen {

class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };

    static ScrollView* create() { return createNode<ScrollView>(); }

    bool init() override;

    // Children to scroll go into the inner container.
    Layout* getInnerContainer() const { return inner_; }
    // Never smaller than the view; the container's top edge stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    // Moves the container, clamped to its bounds.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return inner_->getPosition(); }

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // With bounce on, a drag may pull the content past its edge and it springs back on release;
    // with it off the content stops at the edge.
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();

    bool isDragging() const { return dragging_; }
    // Distance a touch travels before it becomes a drag (and the child under it is cancelled).
    static constexpr float kDragThreshold = 7.0f;
    static constexpr float kBounceBackTime = 0.3f;
    static constexpr int kBounceActionTag = 0x7a01;

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

protected:
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copyProperties(const Widget* from) override;
    void copyChildren(const Widget* from) override;
    bool isProtectedChild(const Node* child) const override;
    void onSizeChanged() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    // The lowest and highest container positions that keep the view filled.
    Vec2 minPosition() const;
    Vec2 maxPosition() const { return Vec2::ZERO; }
    Vec2 clampToBounds(const Vec2& position) const;

private:
    void press(const Vec2& worldPoint);
    // True when this move turned the touch into a drag.
    bool move(const Vec2& worldPoint);
    void release();

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;

    bool tracking_ = false;  // a touch on this view (or a child of it) is under way
    RefPtr<Touch> trackedTouch_;
    bool dragging_ = false;
    Vec2 pressLocal_;
    Vec2 pressInner_;
};

}  // namespace zen
