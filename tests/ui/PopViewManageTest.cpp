// The view stack: wrappers and tags, the same-type toggle, toasts, tap-outside, themes, and stack
// changes made from inside touch handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "data/ThemeResources.h"
#include "engine/core/WeakPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/testing/NodeFinder.h"

namespace {

using MYGAMESAPCE::getSettingOptionInt;

// Drives the view stack the way screens and popups do and checks it by wrapper tags, view type ids
// and which node a tap reaches. Each view pushed is put in a wrapper under the root node, and the
// wrapper's tag is what the stack remembers. Time passes only when a test advances the Director,
// so animations, toast timers and the release of dropped views need an explicit step. Weak
// pointers show when a view is really gone, and the caught log lines show the warnings for refused
// requests.
class PopViewManageTest : public UiTest {
protected:
    // Pushes and lets the pop-in animation finish.
    template <class V>
    V* open(V* view) {
        // The view starts at scale zero, so a tap sent before the animation has run would miss its
        // buttons.
        stack()->pushView(view);
        advance(0.5);
        return view;
    }
    std::vector<int> typesOnStack() const {
        std::vector<int> out;
        for (int tag : stack()->getTagStack()) {
            zen::Node* wrapper = root_->getChildByTag(tag);
            // A tag without a wrapper under the root becomes -1, so a stack and a node tree that
            // disagree fail the comparison.
            out.push_back(
                wrapper ? PopViewManage::viewTypeOf(wrapper->getChildByTag(PopViewManage::kViewTag))
                        : -1);
        }
        return out;
    }
};

TEST_F(PopViewManageTest, WrappersCountUpFromTheFirstTagAndPopTopFirst) {
    EXPECT_EQ(stack()->pushView(FitView::create(4)), PopViewManage::kFirstWrapperTag);
    EXPECT_EQ(stack()->pushView(CardPopup::create(5)), PopViewManage::kFirstWrapperTag + 1);
    EXPECT_EQ(stack()->getCurViewTypeID(), 5);

    auto* wrapper = dynamic_cast<zen::LayerColor*>(root_->getChildByTag(100001));
    ASSERT_NE(wrapper, nullptr);
    // The tag is also the z-order, which keeps a later view above the earlier ones.
    EXPECT_EQ(wrapper->getLocalZOrder(), 100001);
    EXPECT_EQ(wrapper->getColor4B(), zen::Color4B(0, 0, 0, 200));
    zen::Node* view = wrapper->getChildByTag(PopViewManage::kViewTag);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getScale(), 0.0f);  // pops in from nothing
    advance(0.5);
    EXPECT_FLOAT_EQ(view->getScale(), 1.0f);
    EXPECT_EQ(view->getPosition(), zen::Vec2(360, 640));
    EXPECT_EQ(view->getContentSize(), zen::Size(720, 1280));
    // The shade darkens what lies beneath, never the view it carries.
    EXPECT_EQ(view->getDisplayedColor(), zen::Color3B(255, 255, 255));
    EXPECT_EQ(view->getDisplayedOpacity(), 255);

    // popView() returns the tag of the wrapper it removed, and 0 once the stack is empty.
    EXPECT_EQ(stack()->popView(), 100001);
    EXPECT_EQ(stack()->getCurViewTypeID(), 4);
    EXPECT_EQ(stack()->popView(), 100000);
    EXPECT_EQ(stack()->getCurTag(), 0);
    EXPECT_EQ(stack()->popView(), 0);
    EXPECT_EQ(root_->getChildrenCount(), 0u);

    const auto played = effectsPlayed();
    // Two pushes and three pops leave two sounds, so popView() by itself plays none.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0].find("Audio/swipeIn.mp3"), std::string::npos);
}

TEST_F(PopViewManageTest, OpeningTheTypeOnTopClosesItInstead) {
    struct Case {
        const char* what;
        std::vector<int> before;
        int pushed;
        std::vector<int> after;
    };
    // Only the type on top is compared with the new one. A match closes the top view and drops the
    // new one too: 5 pushed on {1, 5} leaves {1}. Views that share an id, such as the two of type
    // 22, therefore close each other.
    const std::vector<Case> cases = {
        {"shop on shop", {1, 5}, 5, {1}},
        {"daily chest on tips (both 22)", {1, 22}, 22, {1}},
        {"different type opens", {1, 22}, 23, {1, 22, 23}},
    };
    for (const Case& c : cases) {
        stack()->clearView();
        for (int type : c.before) stack()->pushView(CardPopup::create(type));
        CardPopup* pushed = CardPopup::create(c.pushed);
        // The refused view never gets a parent, so this watches that it is released and not
        // leaked.
        zen::WeakPtr<CardPopup> weak(pushed);
        stack()->pushView(pushed);
        EXPECT_EQ(typesOnStack(), c.after) << c.what;
        // Release waits for the end of a frame, so the weak pointer may expire only after this
        // step.
        advance(1.0 / 60);
        if (c.after.size() < c.before.size()) {
            EXPECT_TRUE(weak.expired()) << c.what;
        }
    }
}

TEST_F(PopViewManageTest, ANodeWithoutUserDataReadsAsTypeZero) {
    EXPECT_EQ(PopViewManage::viewTypeOf(nullptr), 0);
    stack()->pushView(FitView::create(6));
    // The overload with a colour skips the same-type check, which is how a node of type 0 can get
    // onto the stack at all.
    stack()->pushView(zen::Node::create(), zen::Color4B(0, 0, 0, 0));
    EXPECT_EQ(stack()->getTagStack().size(), 2u);
    EXPECT_EQ(stack()->getCurViewTypeID(), 0);
    // Through the animated push, a node without a type is never shown: it closes the top view.
    stack()->pushView(zen::Node::create());
    // Type 0 meets type 0 here, so the same-type rule applies and the view of type 6 is on top
    // again.
    EXPECT_EQ(stack()->getCurViewTypeID(), 6);
}

TEST_F(PopViewManageTest, PushingBeforeARootDropsTheView) {
    stack()->setPopRootNode(nullptr);
    FitView* view = FitView::create(4);
    zen::WeakPtr<FitView> weak(view);
    // Without a root the push returns 0, which is no wrapper's tag, and the stack stays empty.
    EXPECT_EQ(stack()->pushView(view), 0);
    EXPECT_EQ(stack()->popView(), 0);
    EXPECT_EQ(stack()->getCurViewTypeID(), 0);
    advance(1.0 / 60);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(logged("before the stack has a root"));
}

TEST_F(PopViewManageTest, ToastBlocksTapsForItsTimeThenPopsItself) {
    FitView* screen = FitView::create(2);
    // This screen takes tag 100000, so the toast pushed later must get 100001.
    stack()->pushClearView(screen);
    advance(0.1);
    ASSERT_TRUE(zen::testing::tapNode("Button_ok"));
    ASSERT_EQ(screen->okTaps, 1);

    const int tag = stack()->pushTip("Not enough gems");
    EXPECT_EQ(tag, 100001);
    EXPECT_EQ(stack()->getCurViewTypeID(), PopViewManage::kToastTypeId);
    // The toast is still up at 1.4 s and has to be gone at 1.6 s, so the two steps bracket its
    // lifetime.
    advance(1.4);
    // The result is left unchecked because the tap is meant to end at the wrapper; the counter on
    // the next line is the proof.
    zen::testing::tapNode("Button_ok");
    EXPECT_EQ(screen->okTaps, 1);  // the transparent wrapper swallowed it
    EXPECT_EQ(stack()->getTagStack().size(), 2u);

    advance(0.2);
    EXPECT_EQ(stack()->getTagStack().size(), 1u);
    EXPECT_EQ(stack()->getCurViewTypeID(), 2);
    zen::testing::tapNode("Button_ok");
    EXPECT_EQ(screen->okTaps, 2);
}

TEST_F(PopViewManageTest, AToastCoveredByAnotherViewStillTakesOnlyItself) {
    stack()->pushClearView(FitView::create(2));
    stack()->pushTip("Saved");
    stack()->pushView(CardPopup::create(10));  // e.g. a host answer opening a popup
    // Long enough for the toast's timer to fire under the popup. It must remove its own wrapper:
    // popping the top instead would close type 10 and leave the toast.
    advance(2.0);
    EXPECT_EQ(typesOnStack(), (std::vector<int>{2, 10}));
}

TEST_F(PopViewManageTest, OnSceneToastNeitherShadesNorBlocks) {
    FitView* screen = FitView::create(2);
    stack()->pushClearView(screen);
    stack()->pushTipOnscene("AD is loading...");
    advance(0.5);
    // This toast hangs on the scene and not on the stack, so the count stays at 1 and taps still
    // reach the screen.
    EXPECT_EQ(stack()->getTagStack().size(), 1u);
    zen::Node* toast = nullptr;
    for (const auto& child : scene_->getChildren())
        if (child->getLocalZOrder() == PopViewManage::kOnSceneToastZOrder) toast = child.get();
    // Found by its z-order, as it has no wrapper tag to look up.
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(PopViewManage::viewTypeOf(toast), PopViewManage::kToastTypeId);
    zen::testing::tapNode("Button_ok");
    EXPECT_EQ(screen->okTaps, 1);
    advance(1.7);
    for (const auto& child : scene_->getChildren())
        EXPECT_NE(child->getLocalZOrder(), PopViewManage::kOnSceneToastZOrder);
}

TEST_F(PopViewManageTest, TapOutsideTheCardClosesItAndInsideDoesNot) {
    CardPopup* card = open(CardPopup::create(13));
    tapAt({360, 640});  // the card's middle, between its buttons
    EXPECT_EQ(stack()->getCurViewTypeID(), 13);
    EXPECT_GE(card->closeNodeAsked, 1);
    // The wrapper is removed while its own touch handler is still running, so it has to outlive
    // that call.
    tapAt({20, 20});  // popped from inside the wrapper's own touch end
    EXPECT_EQ(stack()->getCurTag(), 0);
    // One more frame lets the delayed release happen, where a dangling touch target would show up.
    advance(1.0 / 60);

    // With false the popup is still asked for its card, but a tap outside leaves it open.
    CardPopup* plain = open(CardPopup::create(15, false));
    tapAt({20, 20});
    EXPECT_EQ(stack()->getCurViewTypeID(), 15);
    EXPECT_GE(plain->closeNodeAsked, 1);  // asked on every touch end even so
}

TEST_F(PopViewManageTest, TapOutsideFollowsTheCardOnATallScreen) {
    stack()->clearView();
    director()->setFrameSize({720, 1560});
    // The factor is 1.21875, so the card's place on screen no longer equals its layout
    // coordinates; the hit test has to work in world space.
    root_->setScale(1560.0f / 1280.0f);  // the stack root grows as the home scene makes it
    CardPopup* card = CardPopup::create(13);
    open(card);
    const zen::Vec2 inside = zen::testing::worldCentre(card->getNodeByName("Image_1"));
    // From the card's middle, 150 units to the side is still on the card, while 300 units up is
    // beyond its edge.
    tapAt(inside + zen::Vec2(150, 0));
    EXPECT_EQ(stack()->getCurViewTypeID(), 13);
    tapAt(inside + zen::Vec2(0, 300));
    EXPECT_EQ(stack()->getCurViewTypeID(), 0);
}

TEST_F(PopViewManageTest, AHandlerThatClosesItsViewAndOpensAnotherFinishesSafely) {
    stack()->pushClearView(FitView::create(2));
    CardPopup* first = open(CardPopup::create(10));
    // Makes the button's handler close its own view and then open one of type 13, all within a
    // single tap.
    first->nextType = 13;
    zen::WeakPtr<CardPopup> weakFirst(first);
    ASSERT_TRUE(zen::testing::tapNode("Button_next"));
    // The handler went on after its view left the stack and its last hold was dropped.
    ASSERT_FALSE(weakFirst.expired());
    EXPECT_TRUE(first->finishedHandler);
    EXPECT_EQ(typesOnStack(), (std::vector<int>{2, 13}));
    // Only after this frame may the first view go; freeing it during the tap would pull it away
    // from under its handler.
    advance(1.0 / 60);
    EXPECT_TRUE(weakFirst.expired());

    // The new popup must finish popping in before its close button can be hit.
    advance(0.5);
    ASSERT_TRUE(zen::testing::tapNode("Button_close"));
    EXPECT_EQ(typesOnStack(), (std::vector<int>{2}));
    EXPECT_NE(effectsPlayed().back().find("Audio/swipeOut.mp3"), std::string::npos);
}

TEST_F(PopViewManageTest, GoingHomeClearsTheStackAndUsesTheRegisteredScreen) {
    stack()->pushClearView(FitView::create(2));
    stack()->pushView(CardPopup::create(4));
    // With no factory set the stack is still cleared, and a warning is logged in place of a new
    // screen.
    stack()->goToMainLayer();
    EXPECT_TRUE(stack()->getTagStack().empty());
    EXPECT_TRUE(logged("no home screen registered"));

    int made = 0;
    // Counts its calls, so the test can tell a rebuilt home screen from one that was kept.
    stack()->setHomeScreenFactory([&made]() -> zen::Node* {
        ++made;
        return ScreenView::create();
    });
    stack()->pushClearView(FitView::create(2));
    stack()->pushView(CardPopup::create(4));
    stack()->goToMainLayer();
    EXPECT_EQ(typesOnStack(), (std::vector<int>{PopViewManage::kHomeScreenTypeId}));
    stack()->goToMainLayer();  // already home
    EXPECT_EQ(made, 1);

    // A factory may return null; the stack then ends up empty with a warning, not with an empty
    // wrapper.
    stack()->setHomeScreenFactory([]() -> zen::Node* { return nullptr; });
    stack()->pushView(CardPopup::create(4));
    stack()->goToMainLayer();
    EXPECT_TRUE(stack()->getTagStack().empty());
    EXPECT_TRUE(logged("home screen failed to load"));
}

TEST_F(PopViewManageTest, SetThemeWrapsAndStoresOnlyUnlockedThemes) {
    // Each character is an unlocked theme, so "12" unlocks 1 and 2.
    MYGAMESAPCE::setSettingOptionString(SettingOption::ThemeUnLock, "12");
    MYGAMESAPCE::setSettingOptionInt(SettingOption::Theme, 2);
    struct Case {
        int asked, applied, stored;
    };
    // Numbers above 4 go to 1 and numbers below 1 go to 4, whatever the distance: -7 gives 4,
    // where counting round in fours would give 1. The stored value follows only for unlocked
    // themes, so 3 is applied while 2 stays stored.
    const std::vector<Case> cases = {{5, 1, 1}, {0, 4, 1}, {2, 2, 2}, {3, 3, 2}, {-7, 4, 2}};
    for (const Case& c : cases) {
        stack()->setTheme(c.asked);
        EXPECT_EQ(stack()->getCurTheme(), c.applied) << c.asked;
        EXPECT_EQ(getSettingOptionInt(SettingOption::Theme), c.stored) << c.asked;
    }
    EXPECT_EQ(MYGAMESAPCE::getStarFrameName(0), "resource/main_ui_skin_animal_1.png");
}

TEST_F(PopViewManageTest, AClearPushGoesBackToTheStoredThemeAndSaysSo) {
    MYGAMESAPCE::setSettingOptionString(SettingOption::ThemeUnLock, "1");
    MYGAMESAPCE::setSettingOptionInt(SettingOption::Theme, 1);
    int heard = 0;
    events().addCustomEventListener(PopViewManage::kEventUpdateTheme,
                                    [&heard](zen::EventCustom*) { ++heard; });
    stack()->setTheme(3);  // locked: shown, not kept
    // setTheme() itself sends no event; the listener hears only the later return to the stored
    // theme.
    EXPECT_EQ(heard, 0);
    stack()->pushClearView(FitView::create(2));
    advance(1.0 / 60);
    EXPECT_EQ(stack()->getCurTheme(), 1);
    EXPECT_EQ(heard, 1);
    // The shown theme already equals the stored one, so a second check stays silent.
    stack()->checkTheme();
    EXPECT_EQ(heard, 1);

    // An unknown stored number leaves the shown theme alone and logs a warning, without an event.
    MYGAMESAPCE::setSettingOptionInt(SettingOption::Theme, 9);  // not a theme
    stack()->checkTheme();
    EXPECT_EQ(stack()->getCurTheme(), 1);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(logged("stored theme 9 is not a theme"));
}

TEST_F(PopViewManageTest, AViewStopsHearingItsEventsOnceClosed) {
    int heard = 0;
    CardPopup* view = open(CardPopup::create(21));
    view->addViewEventListener(PopViewManage::kEventUpdateGems, [&heard] { ++heard; });
    events().dispatchCustomEvent(PopViewManage::kEventUpdateGems);
    EXPECT_EQ(heard, 1);
    stack()->popView();
    // Sent before any frame has passed, when the closed view may still await release. The listener
    // must be off from the pop itself, not from the view's destruction.
    events().dispatchCustomEvent(PopViewManage::kEventUpdateGems);
    advance(0.1);
    events().dispatchCustomEvent(PopViewManage::kEventUpdateGems);
    EXPECT_EQ(heard, 1);
}

TEST_F(PopViewManageTest, ALateAnswerToAClosedViewDoesNothing) {
    CardPopup* view = open(CardPopup::create(24));
    // The answer holds only a weak pointer, so it neither keeps the view alive nor touches it
    // after it is freed.
    auto self = view->weakSelf<CardPopup>();
    ASSERT_EQ(self.get(), view);
    bool answered = false;
    auto answer = [self, &answered] {
        if (CardPopup* v = self.get()) answered = v->finishedHandler = true;
    };
    stack()->popView();
    // The frame releases the popped view, so get() returns null and the callback skips its body.
    advance(1.0 / 60);
    answer();
    EXPECT_FALSE(answered);
    EXPECT_TRUE(self.expired());
}

TEST_F(PopViewManageTest, DirectorResetLeavesTheStackEmpty) {
    // Gives the stack a theme, a view and a home factory first, so the checks after the reset have
    // something to find cleared.
    stack()->setTheme(2);
    stack()->pushView(CardPopup::create(4));
    stack()->setHomeScreenFactory([]() -> zen::Node* { return ScreenView::create(); });
    director()->reset();
    EXPECT_EQ(stack()->getPopRootNode(), nullptr);
    EXPECT_EQ(stack()->getCurTag(), 0);
    EXPECT_TRUE(stack()->getTagStack().empty());
    EXPECT_EQ(stack()->getCurTheme(), 0);
    // With theme 0 there is no star picture, and the lookup returns an empty name.
    EXPECT_EQ(MYGAMESAPCE::getStarFrameName(0), "");
}

TEST_F(PopViewManageTest, TheRootNeverFadesItsViewsAndShowsTheChosenBackground) {
    // With cascading off, fading the root and its background leaves the opacity of the views on it
    // unchanged.
    EXPECT_FALSE(root_->isCascadeOpacityEnabled());
    stack()->setThemeBg(false);
    ASSERT_TRUE(root_->getTexture());
    EXPECT_NE(root_->getTexture()->path().find("background/main_ui_bg.jpg"), std::string::npos);
    stack()->setThemeBg(true);
    EXPECT_NE(root_->getTexture()->path().find("background/home_ui_bg.jpg"), std::string::npos);
}

}  // namespace
