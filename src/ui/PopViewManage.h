// The view stack: home or play screen at the bottom, popups above, plus toasts, themes and events.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/WeakPtr.h"
#include "engine/nodes/Sprite.h"

namespace zen {
class Node;
class Touch;
}  // namespace zen

// Every pushed view sits in a full-screen colour layer (its wrapper) under the stack root; the
// wrapper shades what lies beneath and swallows every touch. A wrapper's tag is also its z-order,
// so later views draw and hear touches first. Main thread only.
class PopViewManage {
public:
    // Wrapper tags count up from here; the view inside its wrapper carries kViewTag.
    static constexpr int kFirstWrapperTag = 100000;
    static constexpr int kViewTag = 99999;
    // The toast's view type: the stack treats it as a view that matches no real one.
    static constexpr int kToastTypeId = 0;
    static constexpr int kHomeScreenTypeId = 1;
    // The on-scene toast lies above every wrapper.
    static constexpr int kOnSceneToastZOrder = 999999;

    // Engine-wide notifications, raised with no data.
    static constexpr const char* kEventUpdateGems = "COUTOM_EVENT_UPDATE_GEMS";
    static constexpr const char* kEventUpdateTheme = "COUTOM_EVENT_UPDATE_THEME";
    static constexpr const char* kEventUpdateName = "COUTOM_EVENT_UPDATE_NAME";
    static constexpr const char* kEventUpdateProps = "COUTOM_EVENT_UPDATE_PROPS";
    // Raised by the application as the program goes to the background or is about to end:
    // whatever holds the player's state unsaved writes it now.
    static constexpr const char* kEventAppLeaving = "ZINTRA_EVENT_APP_LEAVING";

    static constexpr const char* kHomeBackground = "background/home_ui_bg.jpg";
    static constexpr const char* kPlayBackground = "background/main_ui_bg.jpg";
    static constexpr const char* kToastPicture = "resource/home_ui_toast_bg.png";

    // Builds and initialises a fresh home screen; null when it fails to load.
    using HomeScreenFactory = std::function<zen::Node*()>;

    // Made on first use; Director::reset empties it again (root, stack, theme, factory).
    static PopViewManage* getInstance();

    // The stack root (the scene's background sprite). Views are never faded through it.
    void setPopRootNode(zen::Sprite* root);
    zen::Sprite* getPopRootNode() const { return popRootNode_.get(); }

    // Opens a popup with "swipeIn.mp3" (see pushViewWithSound).
    int pushView(zen::Node* node);
    // A view whose type differs from the top one pops in (scaled up from 0 with an overshoot,
    // under a dark shade) with the sound. A view without a type, or of the top view's type, is
    // not shown: the top view is popped instead, so opening what is already on top closes it.
    int pushViewWithSound(zen::Node* node, const std::string& sound);
    // Plain push under a shade of `colour`; returns the new top tag (the old one without a root).
    int pushView(zen::Node* node, const zen::Color4B& colour);
    // Transparent, silent push for the home screen, the play screen and the toast; the stored
    // theme is checked as the node's first action.
    int pushClearView(zen::Node* node);
    // Removes the top wrapper with its view; returns its tag (0 on an empty stack).
    int popView();
    // Removes every wrapper, top first.
    void clearView();
    // Back to the home screen unless it is already on top: clears the stack and pushes a fresh
    // one from the registered factory. Without a factory, or when it fails, the stack stays empty.
    void goToMainLayer();
    void setHomeScreenFactory(HomeScreenFactory factory) { homeFactory_ = std::move(factory); }

    // The topmost view over the screen at the bottom of the stack that shows: a pushed popup, or
    // one added over the stack (the chest, the out-of-reach tip). Null when there is none.
    zen::Node* getTopPopup() const;
    // The back key as the screen at the bottom hears it; a popup over the screen takes it first.
    // Its back-key button (its close button), when that shows and takes taps, is pressed as a
    // finger would press it; a popup that closes on a tap outside closes as by such a tap; any
    // other popup keeps the key and nothing happens. False when no popup is over the screen,
    // so the key is the screen's own.
    bool passBackKeyToPopup();
    // The touch the back key presses a button with, apart from any finger's.
    static constexpr int kBackKeyTouchId = 1001;

    // Type of the top view: 0 without a root, a wrapper, a view in it, or a type.
    int getCurViewTypeID() const;
    // A node's view type from its user data (an int); 0 for a node that is not a view.
    static int viewTypeOf(const zen::Node* node);

    // A toast on the stack: it pops in, stays a second, shrinks away and pops itself (1.5 s),
    // blocking taps meanwhile. Returns its wrapper's tag.
    int pushTip(const std::string& text);
    // A toast on the running scene, above everything, that neither shades nor blocks.
    void pushTipOnscene(const std::string& text);

    // Applies a theme, stepping past 4 to 1 and below 1 to 4; only an unlocked one is stored.
    void setTheme(int theme);
    // Takes over the stored theme and announces a change with kEventUpdateTheme.
    void checkTheme();
    int getCurTheme() const { return curTheme_; }
    // The home or the play background on the stack root.
    void setThemeBg(bool isHome);

    int getCurTag() const { return curTag_; }
    const std::deque<int>& getTagStack() const { return tagStack_; }

private:
    PopViewManage() = default;
    void forgetAll();
    // Builds the toast picture with its text (steps shared by both toasts).
    static zen::Node* makeToast(const std::string& text);
    void onWrapperTouchEnded(zen::Node* wrapper, const zen::WeakPtr<zen::Node>& view,
                             const zen::Touch* touch);
    // Removes one wrapper wherever it is in the stack (the top one through popView).
    void removeWrapper(int tag);

    zen::WeakPtr<zen::Sprite> popRootNode_;
    int curTheme_ = 0;
    int curTag_ = 0;
    std::deque<int> tagStack_;
    HomeScreenFactory homeFactory_;
};
