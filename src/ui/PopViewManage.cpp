// The view stack, its toasts and the theme it keeps in step with the settings store.
#include "ui/PopViewManage.h"

#include <algorithm>
#include <vector>

#include "data/Economy.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "data/ThemeResources.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "ui/BaseView.h"

namespace {

constexpr const char* kLogTag = "ui";
constexpr const char* kPushSound = "swipeIn.mp3";

// A popup pops in from nothing under a dark shade.
constexpr zen::Color4B kPopupShade{0, 0, 0, 200};
constexpr zen::Color4B kClearShade{0, 0, 0, 0};
constexpr float kPopInDuration = 0.3f;

constexpr float kToastFontSize = 33.0f;
constexpr float kToastMaxLineWidth = 400.0f;
constexpr zen::Color4B kToastOutline{112, 65, 128, 255};
constexpr int kToastOutlineWidth = 2;
// Room around the text inside the toast picture.
constexpr float kToastPaddingX = 120.0f;
constexpr float kToastPaddingY = 60.0f;
constexpr float kToastGrow = 0.2f;
constexpr float kToastStay = 1.0f;
constexpr float kToastStayOnScene = 1.5f;
constexpr float kToastShrink = 0.3f;

// Every toast's user data points here: the engine never frees user data, and a toast has no
// destructor of its own to free an allocated one.
int gToastTypeSlot = PopViewManage::kToastTypeId;

// The tap-outside node of a view, for either kind of view base.
zen::Node* touchCloseNodeOf(zen::Node* view) {
    if (auto* v = dynamic_cast<BaseView<zen::Node>*>(view)) return v->getTouchCloseNode();
    if (auto* v = dynamic_cast<BaseView<zen::Layer>*>(view)) return v->getTouchCloseNode();
    return nullptr;
}

zen::Widget* backKeyButtonOf(zen::Node* view) {
    if (auto* v = dynamic_cast<BaseView<zen::Node>*>(view)) return v->getBackKeyButton();
    if (auto* v = dynamic_cast<BaseView<zen::Layer>*>(view)) return v->getBackKeyButton();
    return nullptr;
}

bool takesTaps(const zen::Widget* button) {
    return button && button->isRunning() && button->isVisibleInTree() &&
           button->isTouchEnabled() && button->isEnabled();
}

// Through the dispatcher, so the key meets what a finger on the button would.
void pressAsAFinger(zen::Widget* button) {
    const zen::Size size = button->getContentSize();
    const zen::Vec2 at = button->convertToWorldSpace(zen::Vec2(size.width / 2, size.height / 2));
    zen::EventDispatcher& events = zen::Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(PopViewManage::kBackKeyTouchId, at);
    events.dispatchTouchEnded(PopViewManage::kBackKeyTouchId, at);
}

zen::Vec2 windowCentre() {
    const zen::Size win = zen::Director::getInstance()->getWinSize();
    return {win.width * 0.5f, win.height * 0.5f};
}

}  // namespace

PopViewManage* PopViewManage::getInstance() {
    static PopViewManage* instance = [] {
        auto* made = new PopViewManage();
        // Star pictures follow the theme this stack applies.
        MYGAMESAPCE::setCurrentThemeSource([made] { return made->curTheme_; });
        zen::ResetHooks::add("PopViewManage", [made] { made->forgetAll(); });
        return made;
    }();
    return instance;
}

void PopViewManage::forgetAll() {
    popRootNode_.reset();
    curTheme_ = 0;
    curTag_ = 0;
    tagStack_.clear();
    homeFactory_ = nullptr;
    // A test may have pointed the theme accessor elsewhere.
    MYGAMESAPCE::setCurrentThemeSource([this] { return curTheme_; });
}

void PopViewManage::setPopRootNode(zen::Sprite* root) {
    if (root == popRootNode_.get()) return;
    // Wrappers under an earlier root are not this stack's any more.
    if (!tagStack_.empty()) clearView();
    popRootNode_ = root;
    if (root) root->setCascadeOpacityEnabled(false);
}

int PopViewManage::pushView(zen::Node* node) { return pushViewWithSound(node, kPushSound); }

int PopViewManage::pushViewWithSound(zen::Node* node, const std::string& sound) {
    if (!node) {
        zen::logError(kLogTag, "push of a missing view ignored");
        return curTag_;
    }
    if (!node->getUserData() || viewTypeOf(node) == getCurViewTypeID()) return popView();

    MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(sound));
    node->setContentSize(zen::Director::getInstance()->getWinSize());
    node->setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    node->setPosition(windowCentre());
    node->setScale(0);
    node->runAction(zen::easeBackOut(zen::scaleTo(kPopInDuration, 1.0f)));
    return pushView(node, kPopupShade);
}

int PopViewManage::pushView(zen::Node* node, const zen::Color4B& colour) {
    zen::Sprite* root = popRootNode_.get();
    if (!node) {
        zen::logError(kLogTag, "push of a missing view ignored");
        return curTag_;
    }
    if (!root) {
        zen::logWarn(kLogTag, "view pushed before the stack has a root; dropped");
        return curTag_;
    }
    if (node->getParent()) {
        zen::logError(kLogTag, "view pushed while it already has a parent; ignored");
        return curTag_;
    }

    // The shade is for what lies beneath; a colour layer keeps its fill to itself.
    zen::LayerColor* wrapper = zen::LayerColor::create(colour);
    wrapper->addChild(node);

    auto* listener = zen::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming every touch keeps whatever lies beneath the wrapper from hearing it.
    listener->onTouchBegan = [](zen::Touch*, zen::Event*) { return true; };
    // The dispatcher calls this only while the wrapper is registered, so alive.
    listener->onTouchEnded = [wrapper, view = zen::WeakPtr<zen::Node>(node)](zen::Touch* touch,
                                                                             zen::Event*) {
        PopViewManage::getInstance()->onWrapperTouchEnded(wrapper, view, touch);
    };
    zen::Director::getInstance()->getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, wrapper);

    node->setTag(kViewTag);
    curTag_ = tagStack_.empty() ? kFirstWrapperTag : curTag_ + 1;
    tagStack_.push_back(curTag_);
    root->addChild(wrapper, curTag_, curTag_);
    return curTag_;
}

int PopViewManage::pushClearView(zen::Node* node) {
    if (node) node->runAction(zen::call([] { PopViewManage::getInstance()->checkTheme(); }));
    return pushView(node, kClearShade);
}

int PopViewManage::popView() {
    zen::Sprite* root = popRootNode_.get();
    if (!root) return curTag_;
    if (tagStack_.empty()) return 0;
    const int removed = curTag_;
    // The stack is settled before the removal: a leaving view may push or pop in its exit.
    tagStack_.pop_back();
    curTag_ = tagStack_.empty() ? 0 : tagStack_.back();
    // The removed wrapper stays alive until the frame ends, so a handler inside it can finish.
    root->removeChildByTag(removed, true);
    return removed;
}

void PopViewManage::removeWrapper(int tag) {
    if (tag == curTag_) {
        popView();
        return;
    }
    auto it = std::find(tagStack_.begin(), tagStack_.end(), tag);
    if (it == tagStack_.end()) return;
    tagStack_.erase(it);
    if (zen::Sprite* root = popRootNode_.get()) root->removeChildByTag(tag, true);
}

void PopViewManage::clearView() {
    zen::Sprite* root = popRootNode_.get();
    std::deque<int> tags;
    tags.swap(tagStack_);
    curTag_ = 0;
    if (!root) return;
    // Held first: a view leaving may push a new wrapper that reuses one of these tags.
    std::vector<zen::RefPtr<zen::Node>> wrappers;
    for (auto it = tags.rbegin(); it != tags.rend(); ++it)
        if (zen::Node* wrapper = root->getChildByTag(*it)) wrappers.emplace_back(wrapper);
    for (const auto& wrapper : wrappers) root->removeChild(wrapper.get(), true);
}

void PopViewManage::goToMainLayer() {
    if (getCurViewTypeID() == kHomeScreenTypeId) return;
    clearView();
    if (!homeFactory_) {
        zen::logWarn(kLogTag, "no home screen registered; the view stack is left empty");
        return;
    }
    HomeScreenFactory make = homeFactory_;  // the factory may register another
    zen::Node* home = make();
    if (!home) {
        zen::logError(kLogTag, "the home screen failed to load; the view stack is left empty");
        return;
    }
    pushClearView(home);
}

zen::Node* PopViewManage::getTopPopup() const {
    zen::Sprite* root = popRootNode_.get();
    if (!root || tagStack_.empty()) return nullptr;
    const std::vector<zen::Node*> children = root->getSortedChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        zen::Node* child = *it;
        if (!child->isVisible()) continue;
        const bool wrapper = std::find(tagStack_.begin(), tagStack_.end(), child->getTag()) !=
                             tagStack_.end();
        if (!wrapper) {
            if (child->getUserData()) return child;  // a view added over the stack
            continue;
        }
        if (child->getTag() == tagStack_.front()) return nullptr;  // the screen itself
        zen::Node* view = child->getChildByTag(kViewTag);
        if (view && view->isVisible()) return view;
    }
    return nullptr;
}

bool PopViewManage::passBackKeyToPopup() {
    zen::Node* popup = getTopPopup();
    if (!popup) return false;
    zen::RefPtr<zen::Node> keep(popup);
    if (zen::Widget* button = backKeyButtonOf(popup); takesTaps(button)) {
        pressAsAFinger(button);
    } else if (zen::Node* wrapper = popup->getParent();
               touchCloseNodeOf(popup) && wrapper && wrapper->getParent() == popRootNode_.get()) {
        removeWrapper(wrapper->getTag());
    }
    return true;
}

int PopViewManage::getCurViewTypeID() const {
    zen::Sprite* root = popRootNode_.get();
    if (!root || tagStack_.empty()) return 0;
    zen::Node* wrapper = root->getChildByTag(curTag_);
    if (!wrapper) return 0;
    return viewTypeOf(wrapper->getChildByTag(kViewTag));
}

int PopViewManage::viewTypeOf(const zen::Node* node) {
    if (!node || !node->getUserData()) return 0;
    return *static_cast<const int*>(node->getUserData());
}

void PopViewManage::onWrapperTouchEnded(zen::Node* wrapper, const zen::WeakPtr<zen::Node>& view,
                                        const zen::Touch* touch) {
    zen::RefPtr<zen::Node> keepWrapper(wrapper);
    zen::RefPtr<zen::Node> keepView = view.lock();
    if (!keepView || keepView->getParent() != wrapper) return;
    // Asked on every touch end: some views take the question itself as their tap signal.
    zen::Node* closeNode = touchCloseNodeOf(keepView.get());
    if (!closeNode) return;
    zen::RefPtr<zen::Node> keepClose(closeNode);
    const zen::Rect inside(zen::Vec2::ZERO, closeNode->getBoundingBox().size);
    if (inside.containsPoint(closeNode->convertToNodeSpace(touch->getLocation()))) return;
    // This wrapper, even if something was pushed above it while the finger was down.
    removeWrapper(wrapper->getTag());
}

zen::Node* PopViewManage::makeToast(const std::string& text) {
    zen::Label* label =
        zen::Label::createWithTTF(text, ResourcePath::makeFontPath(ResourcePath::kGameFont),
                                  kToastFontSize, zen::Size::ZERO, zen::TextHAlignment::Center);
    label->setMaxLineWidth(kToastMaxLineWidth);
    label->enableOutline(kToastOutline, kToastOutlineWidth);
    const zen::Size labelSize = label->getContentSize();
    const zen::Size box(labelSize.width + kToastPaddingX, labelSize.height + kToastPaddingY);
    label->setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    label->setPosition(box.width * 0.5f, box.height * 0.5f);

    zen::ImageView* picture = zen::ImageView::create(kToastPicture, zen::TextureResType::Plist);
    picture->setScale9Enabled(true);
    picture->setContentSize(box);
    picture->addChild(label);
    picture->setScale(0);
    picture->setIgnoreAnchorPointForPosition(false);
    picture->setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    picture->setPosition(windowCentre());
    picture->setUserData(&gToastTypeSlot);
    return picture;
}

int PopViewManage::pushTip(const std::string& text) {
    zen::Node* toast = makeToast(text);
    const int tag = pushClearView(toast);
    toast->runAction(zen::seq(zen::scaleTo(kToastGrow, 1.0f), zen::delay(kToastStay),
                              zen::scaleTo(kToastShrink, 0.0f), zen::call([toast] {
                                  // Its own wrapper, even if another view went on top meanwhile:
                                  // a toast left behind would block every tap.
                                  PopViewManage* stack = PopViewManage::getInstance();
                                  zen::Node* wrapper = toast->getParent();
                                  if (wrapper && wrapper->getParent() == stack->getPopRootNode())
                                      stack->removeWrapper(wrapper->getTag());
                              })));
    return tag;
}

void PopViewManage::pushTipOnscene(const std::string& text) {
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!scene) {
        zen::logWarn(kLogTag, "toast \"" + text + "\" without a running scene; not shown");
        return;
    }
    zen::Node* toast = makeToast(text);
    toast->runAction(zen::seq(zen::scaleTo(kToastGrow, 1.0f), zen::delay(kToastStayOnScene),
                              zen::scaleTo(kToastShrink, 0.0f), zen::removeSelf()));
    scene->addChild(toast, kOnSceneToastZOrder);
}

void PopViewManage::setTheme(int theme) {
    int t = theme <= ResourcePath::kThemeCount ? theme : 1;
    if (t < 1) t = ResourcePath::kThemeCount;
    if (t == curTheme_) return;
    curTheme_ = t;
    // A locked theme can be looked at, not kept: the next clear push goes back to the stored one.
    if (MYGAMESAPCE::getIsThemeUnlock(t)) MYGAMESAPCE::setSettingOptionInt(SettingOption::Theme, t);
}

void PopViewManage::checkTheme() {
    const int stored = MYGAMESAPCE::getSettingOptionInt(SettingOption::Theme, 0);
    if (stored == curTheme_) return;
    if (stored < 1 || stored > ResourcePath::kThemeCount) {
        // Applying it would leave the stars without pictures.
        zen::logWarn(kLogTag, "stored theme " + std::to_string(stored) + " is not a theme; kept " +
                                  std::to_string(curTheme_));
        return;
    }
    curTheme_ = stored;
    zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(kEventUpdateTheme);
}

void PopViewManage::setThemeBg(bool isHome) {
    zen::Sprite* root = popRootNode_.get();
    if (!root) {
        zen::logWarn(kLogTag, "background change before the stack has a root ignored");
        return;
    }
    root->setTexture(isHome ? kHomeBackground : kPlayBackground);
}
