// The yes/no tip: each button's answer, no answer without a callback, one centred button.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "DialogTestEnv.h"
#include "dialogs/TipsView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Checks the yes/no tip by tapping its buttons and recording what its callback receives. The tip
// only reports an answer; it stays on the stack until its opener pops it, so tests that open
// several tips in a loop clear the stack first. The remaining tests cover the settings an opener
// can change: the text, the cross and the number of buttons.
class TipsViewTest : public DialogTest {};

TEST_F(TipsViewTest, EachButtonAnswersAndTheTipWaitsForItsOpenerToClose) {
    struct Case {
        const char* button;
        bool answer;
    };
    // The cross gives the same answer as the yes button, not the no button.
    const std::vector<Case> cases = {
        {"Button_yes", true}, {"Button_no", false}, {"Button_Close", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The tip from the previous pass is still open, because answering does not close it.
        stack()->clearView();
        TipsView* tips = open(TipsView::create());
        std::vector<bool> answers;
        tips->set([&](bool yes) { answers.push_back(yes); });
        ASSERT_TRUE(tap(c.button));
        // Comparing the whole vector also proves that one tap gives exactly one answer.
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(stack()->getCurViewTypeID(), TipsView::kViewTypeId);
    }
}

TEST_F(TipsViewTest, AnOpenerThatClosesTheTipFromItsCallbackEndsIt) {
    TipsView* tips = open(TipsView::create());
    std::optional<bool> answer;
    tips->set([&](bool yes) {
        answer = yes;
        // The pop happens while the button's own callback is still running, so the tip has to
        // survive until that call returns.
        stack()->popView();
    });
    ASSERT_TRUE(tap("Button_no"));
    advance(1.0 / 60);
    EXPECT_EQ(answer, false);
    EXPECT_EQ(stack()->getCurTag(), 0);
}

TEST_F(TipsViewTest, WithoutACallbackTheButtonsDoNothing) {
    open(TipsView::create());
    // The taps still reach the buttons, hence the true results; only the answer is absent.
    for (const char* button : {"Button_yes", "Button_no", "Button_Close"}) EXPECT_TRUE(tap(button));
    advance(0.1);
    EXPECT_EQ(stack()->getCurViewTypeID(), TipsView::kViewTypeId);
}

TEST_F(TipsViewTest, ContentAndCloseButtonFollowTheOpener) {
    TipsView* tips = open(TipsView::create());
    tips->setContent("Leaving will not receive any rewards, Are you sure?");
    auto* text = dynamic_cast<zen::Text*>(tips->getNodeByName("Text_tip"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Leaving will not receive any rewards, Are you sure?");
    tips->setCloseBtnVB(false);
    // A hidden cross cannot be tapped, so the helper returns false.
    EXPECT_FALSE(tap("Button_Close"));
    tips->setCloseBtnVB(true);
    EXPECT_TRUE(tap("Button_Close"));
}

TEST_F(TipsViewTest, OneButtonShowsAloneWidenedAndCentred) {
    struct Case {
        bool yesOnly;
        const char* shown;
        const char* hidden;
    };
    for (const Case& c :
         {Case{true, "Button_yes", "Button_no"}, Case{false, "Button_no", "Button_yes"}}) {
        SCOPED_TRACE(c.shown);
        stack()->clearView();
        TipsView* tips = open(TipsView::create());
        auto* shown = dynamic_cast<zen::Button*>(tips->getNodeByName(c.shown));
        auto* hidden = dynamic_cast<zen::Button*>(tips->getNodeByName(c.hidden));
        ASSERT_TRUE(shown && hidden);
        // Taken before the call below, which changes the button's width in place.
        const zen::Size before = shown->getContentSize();
        tips->setBtnNum(1, c.yesOnly);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(hidden->isVisible());
        // Only the width grows, by the view's own constant; the height stays as it was.
        EXPECT_FLOAT_EQ(shown->getContentSize().width, before.width + TipsView::kSingleButtonWiden);
        EXPECT_FLOAT_EQ(shown->getContentSize().height, before.height);
        EXPECT_NEAR(zen::testing::worldCentre(shown).x, 360, 0.01);
        ASSERT_EQ(zen::testing::findVisibleNodeCentre(c.shown).has_value(), true);
        EXPECT_EQ(zen::testing::findVisibleNodeCentre(c.hidden).has_value(), false);

        // With two buttons both become visible whichever value the second argument has, so it
        // matters for visibility only when one button is asked for.
        tips->setBtnNum(2, c.yesOnly);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(hidden->isVisible());
    }
}

}  // namespace
