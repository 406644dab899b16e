// The out-of-reach tip: its ten-second offer, the free-shuffle video and its single answer.
#include <gtest/gtest.h>

#include <vector>

#include "support/PopupTestEnv.h"
#include "data/SettingAccess.h"
#include "engine/events/EventDispatcher.h"
#include "engine/ui/Button.h"
#include "play/CheckGameEndTipView.h"

namespace {

using Lines = std::vector<std::string>;

// Both ways of adding the tip to root_ use this order, which puts it far above the button at order
// 1 in the touch test.
constexpr int kTipZOrder = 9999999;

// Every call of the tip's callback is appended to answers, so comparing with a one-element vector
// proves both the value and that it came only once. tip_ holds a strong reference, which keeps the
// tip readable after it has left root_.
class CheckGameEndTipViewTest : public PopupTest {
protected:
    // Added the way the play screen adds it, and kept so a test can look at it after it closed.
    CheckGameEndTipView* open() {
        tip_ = CheckGameEndTipView::create();
        EXPECT_NE(tip_.get(), nullptr);
        tip_->set([this](bool answer) { answers.push_back(answer); });
        root_->addChild(tip_.get(), kTipZOrder);
        return tip_.get();
    }
    // A closed tip is still held by tip_, so being open is judged by its parent and not by the
    // pointer.
    bool isOpen() const { return tip_ && tip_->getParent() == root_.get(); }
    static int shuffles() { return MYGAMESAPCE::getSettingOptionInt(SettingOption::numItem_2); }

    zen::RefPtr<CheckGameEndTipView> tip_;
    std::vector<bool> answers;
};

TEST_F(CheckGameEndTipViewTest,
       LeftAloneItAnswersFalseAfterTenSecondsAndClosesWhenTheNumberRunsOut) {
    CheckGameEndTipView* tip = open();
    EXPECT_EQ(effectsPlayed(), Lines{"Audio/swipeIn.mp3"});
    EXPECT_EQ(hostEvents(), Lines{"OnScenseRefreshToolShowWin|rewardContent|refreshTool||"});

    // The ring fills as time passes and the number drops once a second: after 4.05 s four ticks
    // are gone, so 10 - 4 = 6 and the ring stands near 40 %.
    advance(4.05);
    EXPECT_EQ(tip->countdownText->getString(), "6");
    EXPECT_NEAR(tip->getRing()->getPercentage(), 40.0f, 1.0f);
    // 9.85 s in total, just short of the full ring, so there is no answer yet.
    advance(5.8);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(tip->countdownText->getString(), "1");

    // At 10.15 s the ring is full and the answer is out, but the tip stays up showing 0 and closes
    // within the next second.
    advance(0.3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(tip->countdownText->getString(), "0");
    EXPECT_TRUE(isOpen()) << "the number has not run out yet";

    advance(1.0);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(tip->videoButton->isTouchEnabled());
    EXPECT_EQ(tip->videoButton->getColor(), (zen::Color3B{120, 120, 120}));

    // Waiting another full ring length shows that the closed tip doesn't answer again.
    advance(10.0);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(shuffles(), 0);
    EXPECT_TRUE(adsShown().empty());
}

// The ring and the countdown hold while the video plays, even long past the ring's ten seconds;
// only a watched video answers and closes the tip.
TEST_F(CheckGameEndTipViewTest, AWatchedVideoClosesTheTipWithAShuffle) {
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numItem_2, 2);
    int propsEvents = 0;
    director()->getEventDispatcher().addCustomEventListener(
        PopViewManage::kEventUpdateProps, [&](zen::EventCustom*) { ++propsEvents; });
    CheckGameEndTipView* tip = open();
    advance(2.5);
    // Despite its name, Button_no is the button that starts the video.
    ASSERT_TRUE(tap("Button_no"));
    EXPECT_EQ(adsShown(), Lines{"1 OnScenseRefreshTool"});
    const float ringAtTap = tip->getRing()->getPercentage();

    // 2.5 s before the tap plus these 11 s would overrun the ten-second ring if it kept running.
    // The number stays at 10 - 2 = 8.
    advance(11.0);
    EXPECT_TRUE(answers.empty()) << "the clock holds while the video plays";
    EXPECT_EQ(tip->getRing()->getPercentage(), ringAtTap);
    EXPECT_EQ(tip->countdownText->getString(), "8");
    EXPECT_TRUE(isOpen());

    answerVideo(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(shuffles(), 3);
    EXPECT_EQ(propsEvents, 1);
    EXPECT_EQ(hostEvents(), (Lines{"OnScenseRefreshToolShowWin|rewardContent|refreshTool||",
                                   "OnScenseRefreshToolAdsShowStart|rewardContent|refreshTool||",
                                   "OnScenseRefreshToolAdsShowSucceed|rewardContent|refreshTool||"}));
    EXPECT_FALSE(isOpen());
    advance(12.0);
    EXPECT_EQ(answers, std::vector<bool>{true});
    // The listener captures the local propsEvents by reference, so it must be gone before this
    // test returns.
    director()->getEventDispatcher().removeCustomEventListeners(PopViewManage::kEventUpdateProps);
}

TEST_F(CheckGameEndTipViewTest, AFailedVideoHandsTheOfferBackUntilTheRingRunsOut) {
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numItem_2, 2);
    CheckGameEndTipView* tip = open();
    advance(2.5);
    ASSERT_TRUE(tap("Button_no"));
    // These 5 s pass during the video and must not count; otherwise the 7.2 s wait below would
    // already end in an answer.
    advance(5.0);
    answerVideo(false);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(tip->videoButton->isTouchEnabled()) << "the offer can be taken again";

    // A second try that is skipped too; the ring then goes on from where it stood.
    ASSERT_TRUE(tap("Button_no"));
    EXPECT_EQ(adsShown(), (Lines{"1 OnScenseRefreshTool", "1 OnScenseRefreshTool"}));
    answerVideo(false);
    advance(7.2);
    EXPECT_TRUE(answers.empty()) << "the 7.5 s the ring had left are not over";
    EXPECT_TRUE(isOpen());
    // Only time outside the videos counts: 2.5 + 7.2 = 9.7 s gave no answer, and 0.4 s more makes
    // 10.1 s.
    advance(0.4);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(tip->videoButton->isTouchEnabled()) << "no video once the offer has answered";
    advance(2.0);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(shuffles(), 2);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(CheckGameEndTipViewTest, CloseAnswersFalseOnceAndLeavesTheStackAlone) {
    // The tip is a plain child of root_ and is never pushed as a view, so closing it must leave
    // the depth unchanged.
    const int depth = stackDepth();
    open();
    advance(1.0);
    ASSERT_TRUE(tap("Button_Close"));
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(stackDepth(), depth);
    advance(12.0);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(CheckGameEndTipViewTest, AnAnswerThatTakesTheTipAwayItselfIsSafe) {
    // open() isn't used here because tip_ would keep the tip alive. With only a weak pointer, the
    // last check can show that the tip is really destroyed.
    zen::WeakPtr<CheckGameEndTipView> watch;
    {
        CheckGameEndTipView* tip = CheckGameEndTipView::create();
        ASSERT_NE(tip, nullptr);
        watch = zen::WeakPtr<CheckGameEndTipView>(tip);
        tip->set([&](bool answer) {
            answers.push_back(answer);
            // Closes the tip from inside its own callback, while the tap on Button_Close is still
            // being handled.
            if (auto* self = watch.get()) self->closeView();
        });
        root_->addChild(tip, kTipZOrder);
    }
    advance(1.0);
    ASSERT_TRUE(tap("Button_Close"));
    frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(watch.get(), nullptr);
}

TEST_F(CheckGameEndTipViewTest, NothingBeneathTheTipHearsATouch) {
    auto* beneath = zen::Button::create("resource/ui_button_green.png");
    beneath->setPosition({360, 1200});
    int beneathTaps = 0;
    beneath->addClickEventListener([&](zen::Widget*) { ++beneathTaps; });
    root_->addChild(beneath, 1);
    // A control tap: without it, a button that never hears touches would pass the test too.
    tapWhere(beneath);
    ASSERT_EQ(beneathTaps, 1) << "heard before the tip is up";
    open();
    advance(0.5);
    tapWhere(beneath);
    EXPECT_EQ(beneathTaps, 1);
    EXPECT_TRUE(answers.empty());
}

TEST_F(CheckGameEndTipViewTest, AVideoThatEndsAfterTheTipWasTakenAwayRunsNothing) {
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numItem_2, 2);
    open();
    advance(1.0);
    ASSERT_TRUE(tap("Button_no"));
    tip_->removeFromParent();  // the play screen left meanwhile
    // Drops the fixture's own reference as well, since removal from the parent alone would leave
    // the tip alive.
    tip_ = nullptr;
    frames(2);
    // The video reports success, yet no answer, shuffle or success event may follow once the tip
    // is gone.
    answerVideo(true);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(shuffles(), 2);
    EXPECT_EQ(hostEvents(), (Lines{"OnScenseRefreshToolShowWin|rewardContent|refreshTool||",
                                   "OnScenseRefreshToolAdsShowStart|rewardContent|refreshTool||"}));
}

}  // namespace
