// The pause popup: the tap-mode switch, leaving for home and continuing.
#include <gtest/gtest.h>

#include <vector>

#include "support/PopupTestEnv.h"
#include "data/SettingAccess.h"
#include "play/PauseLayer.h"

namespace {

// Opens the pause popup on the view stack, taps its buttons by node name and compares what it
// shows, reports and plays. open() wires the popup to two recorders, switched for mode changes and
// leaves for the home button, and the tests read those together with the stack depth. The last two
// tests build the popup themselves, because they need a different leave callback or none at all.
class PauseLayerTest : public PopupTest {
protected:
    PauseLayer* open(bool twoTap) {
        PauseLayer* pause = PauseLayer::create();
        EXPECT_NE(pause, nullptr);
        pause->set(
            twoTap, [this](bool mode) { switched.push_back(mode); }, [this] { ++leaves; });
        PopViewManage::getInstance()->pushView(pause);
        advance(0.5);  // popped in
        return pause;
    }

    // The mode the popup shows, checked across every control that shows it.
    static void expectShows(PauseLayer* pause, bool twoTap) {
        SCOPED_TRACE(twoTap ? "two taps" : "one tap");
        EXPECT_EQ(pause->isTwoTap(), twoTap);
        EXPECT_EQ(pause->tipText->getString(),
                  LocalLanguage::get(twoTap ? "pasue_twice_tip" : "pause_one_tip"));
        // Just one knob is visible at a time, and the label outlines below follow the same mode:
        // the active colour belongs to the mode in force, the inactive one to the other.
        EXPECT_EQ(pause->oneTapKnob->isVisible(), !twoTap);
        EXPECT_EQ(pause->twoTapKnob->isVisible(), twoTap);
        const zen::Color4B active{164, 81, 35, 255}, inactive{137, 32, 88, 255};
        const zen::Color4B one = pause->oneTapLabel->getLabel()->getOutlineColor();
        const zen::Color4B two = pause->twoTapLabel->getLabel()->getOutlineColor();
        EXPECT_EQ(one, twoTap ? inactive : active);
        EXPECT_EQ(two, twoTap ? active : inactive);
        EXPECT_EQ(pause->oneTapLabel->getOutlineSize(), 3);
        EXPECT_EQ(pause->twoTapLabel->getOutlineSize(), 3);
    }

    std::vector<bool> switched;
    int leaves = 0;
};

TEST_F(PauseLayerTest, TogglingTwiceReturnsToTheStartingModeAndReportsEachChange) {
    for (bool start : {false, true}) {
        SCOPED_TRACE(start ? "starting in two taps" : "starting in one tap");
        // Both rounds share one fixture, so the first round's reports must go before the second is
        // compared.
        switched.clear();
        PauseLayer* pause = open(start);
        EXPECT_EQ(pause->oneTapLabel->getString(), "One Tap");
        EXPECT_EQ(pause->twoTapLabel->getString(), "Two Taps");
        expectShows(pause, start);

        ASSERT_TRUE(tap("Button_3"));
        expectShows(pause, !start);
        ASSERT_TRUE(tap("Button_3"));
        expectShows(pause, start);
        // Starting in one tap this is {true, false}: the callback gets the new mode, not the one
        // being left.
        EXPECT_EQ(switched, (std::vector<bool>{!start, start}));
        EXPECT_EQ(leaves, 0);
        PopViewManage::getInstance()->popView();
    }
    // The sound history is not cleared between rounds, so it holds both: one swipeIn for opening
    // and two selects for the toggles, twice over. popView() adds no sound of its own.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"Audio/swipeIn.mp3", "Audio/select.mp3",
                                                         "Audio/select.mp3", "Audio/swipeIn.mp3",
                                                         "Audio/select.mp3", "Audio/select.mp3"}));
}

TEST_F(PauseLayerTest, HomeCallsTheLeaveCallbackAndContinueClosesThePopup) {
    open(false);
    // Taken with the popup already open, so an unchanged depth means the popup is still up.
    const int depth = stackDepth();
    ASSERT_TRUE(tap("Button_1"));
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(effectsPlayed().back(), "Audio/select.mp3");
    EXPECT_EQ(stackDepth(), depth) << "the play screen decides how to leave";

    ASSERT_TRUE(tap("Button_2"));
    EXPECT_EQ(stackDepth(), depth - 1);
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
    EXPECT_TRUE(switched.empty());
}

TEST_F(PauseLayerTest, ALeaveThatClearsTheStackFromItsOwnHandlerIsSafe) {
    PauseLayer* pause = PauseLayer::create();
    ASSERT_NE(pause, nullptr);
    // The mode callback can be null here because this test never taps the mode switch.
    pause->set(false, nullptr, [this] {
        ++leaves;
        PopViewManage::getInstance()->clearView();  // the popup is gone after this
    });
    PopViewManage::getInstance()->pushView(pause);
    advance(0.5);
    ASSERT_TRUE(tap("Button_1"));
    // Two more frames give anything still scheduled a chance to run after the handler has cleared
    // the stack.
    frames(2);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(stackDepth(), 0);
}

TEST_F(PauseLayerTest, OpenedAloneItShowsTheStoredModeAndHomeOnlyCloses) {
    // Must come before create(): the mode is checked straight after it, with no set() call to
    // supply one.
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isTouchCheck, true);
    PauseLayer* pause = PauseLayer::create();
    ASSERT_NE(pause, nullptr);
    expectShows(pause, true);
    PopViewManage::getInstance()->pushView(pause);
    advance(0.5);
    // With no leave callback set, the home button closes the popup itself, unlike in the test
    // above where the depth stays the same.
    ASSERT_TRUE(tap("Button_1"));
    EXPECT_EQ(stackDepth(), 0);
}

}  // namespace
