// Base of the UI controls: a node that takes touches inside its content rectangle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/RefPtr.h"

namespace zen {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    static Widget* create() { return createNode<Widget>(); }

    Widget();
    ~Widget() override;
    bool init() override;

    // Whether the widget reacts to touches at all; its look is unchanged.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches and shows its disabled look (buttons).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Normal versus disabled look, without touching the enabled state.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Held down with the finger inside; buttons show their pressed look.
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    // Widgets swallow by default, so what lies behind never hears a touch they claim.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Pass touches on to the enclosing scroll view, which may take a drag over (default on).
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // Fires when a touch that began on the widget ends inside it.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // Where the current or last touch began / moved / ended, in world space.
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // Inside the content rectangle, the point taken back through every ancestor's transform.
    virtual bool hitTestPoint(const Vec2& worldPoint) const;
    // False when a clipping ancestor hides the point (e.g. a row scrolled out of its list).
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // While "ignore" is on (pictures and texts by default) the content size is the natural size
    // of the content and a size set from outside is only remembered; with it off the set size
    // rules and the content stretches (or wraps) to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreContentSize_; }
    void setContentSize(const Size& size) override;
    // The last size set from outside.
    const Size& getCustomSize() const { return customSize_; }

    // A deep copy: this widget's settings, its name and tag, and its whole subtree (copied
    // children keep their names). Callbacks are copied too; user data is not.
    Widget* clone() const;

    // The enclosing scroll view (or any widget) may take over a touch a child claimed: the child
    // then hears "cancelled" and nothing more of that touch.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    void cancelCurrentTouch();

    Widget* getParentWidget() const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // Copies a plain node subtree member by member; widgets go through clone(). Unknown node
    // kinds are skipped with a log line. Exposed for the list view's item model.
    static Node* cloneNode(const Node* node);
    static void copyNodeProperties(const Node* from, Node* to);

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // For clone(): a blank widget of the same kind, then its settings.
    virtual Widget* createCloneInstance() const { return Widget::create(); }
    virtual void copyProperties(const Widget* from);
    // Children a widget makes for itself (a button's title, a picture) are not copied as children.
    virtual bool isProtectedChild(const Node* /*child*/) const { return false; }
    // Copies the children of `from` that are not its own internal parts.
    virtual void copyChildren(const Widget* from);

    // Looks: subclasses show their normal / pressed / disabled state here.
    virtual void onPressStateChanged() {}
    // A touch that began on the widget ended inside it (before the click listener runs).
    virtual void onTapped() {}
    // The content size changed; lay the widget's parts out again.
    virtual void onSizeChanged() {}
    // The size of the widget's own content (its picture, its text).
    virtual Size naturalContentSize() const { return customSize_; }
    // The content changed: under "ignore", the content size follows it.
    void contentSizeMayHaveChanged();
    // Clipping panels hide the parts of their children outside their rectangle.
    virtual bool clipsChildren() const { return false; }
    // Subclasses whose natural size is their content start with "ignore" on.
    void setIgnoreContentSizeDefault(bool ignore) { ignoreContentSize_ = ignore; }

    void dispatchTouchEvent(TouchEventType type);
    void propagateToParent(TouchEventType type, Touch* touch);

private:
    void updateListener();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool ignoreContentSize_ = false;
    bool touchActive_ = false;  // this widget still follows the current touch
    Size customSize_;

    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;

    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
};

}  // namespace zen
