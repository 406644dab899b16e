// The PP cash teaser: its text, the cash-out tip and what answering it closes, closing, and that
// it pays nothing and tells the host nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashout/CashoutViews.h"
#include "cashout/PPCashView.h"
#include "data/Economy.h"
#include "dialogs/TipsView.h"
#include "engine/ui/Text.h"
#include "support/PopupTestEnv.h"
#include "ui/ViewCatalog.h"

namespace {

using Lines = std::vector<std::string>;

class PPCashViewTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        registerCashoutViews(catalog_);
    }
    // Opened by name, as the program does, and left to finish its pop-in.
    PPCashView* open() {
        auto* view = dynamic_cast<PPCashView*>(catalog_.create("PPCashView"));
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        PopViewManage::getInstance()->pushView(view);
        advance(0.5);
        return view;
    }
    static zen::Node* topView() {
        PopViewManage* stack = PopViewManage::getInstance();
        zen::Node* wrapper = stack->getPopRootNode()->getChildByTag(stack->getCurTag());
        return wrapper ? wrapper->getChildByTag(PopViewManage::kViewTag) : nullptr;
    }
    static int topType() { return PopViewManage::getInstance()->getCurViewTypeID(); }
    static std::string textOf(zen::Node* view, const std::string& name) {
        auto* base = dynamic_cast<BaseView<zen::Node>*>(view);
        auto* text = base ? dynamic_cast<zen::Text*>(base->getNodeByName(name)) : nullptr;
        return text ? text->getString() : "<no " + name + ">";
    }
    // Opens the tip through the teaser's cash-out button and returns it.
    TipsView* openTip() {
        EXPECT_TRUE(tap("Button_yes"));
        advance(0.5);
        auto* tip = dynamic_cast<TipsView*>(topView());
        EXPECT_NE(tip, nullptr) << "the cash-out button opens the tip";
        return tip;
    }
    static void tapIn(TipsView* tip, const std::string& name) {
        zen::Node* node = tip->getNodeByName(name);
        ASSERT_NE(node, nullptr) << name;
        tapWhere(node);
        frames(1);
    }

    ViewCatalog catalog_;
};

TEST_F(PPCashViewTest, OpensByNameOnTopShowingTheCardToPlayFor) {
    PPCashView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(topType(), PPCashView::kViewTypeId);
    EXPECT_EQ(textOf(view, "Text_ppnum_0"), "Play Zintra to win $200 PayPal card !");
    EXPECT_EQ(effectsPlayed(), Lines{"Audio/swipeIn.mp3"});
}

TEST_F(PPCashViewTest, CloseButtonClosesWithTheSwipeOutSound) {
    open();
    ASSERT_TRUE(tap("Button_close"));
    frames(1);
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(effectsPlayed(), (Lines{"Audio/swipeIn.mp3", "Audio/swipeOut.mp3"}));
}

// Whichever way the tip is answered, only the tip goes and the teaser is back on top; it can be
// asked again.
TEST_F(PPCashViewTest, CashingOutShowsTheShortBalanceTipAndAnsweringItClosesOnlyTheTip) {
    open();
    for (const char* answer : {"Button_yes", "Button_Close"}) {
        SCOPED_TRACE(answer);
        TipsView* tip = openTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(stackDepth(), 2);
        EXPECT_EQ(textOf(tip, "Text_tip"), "Not enouth money to cash out!");
        EXPECT_TRUE(tip->getNodeByName("Button_yes")->isVisible());
        EXPECT_FALSE(tip->getNodeByName("Button_no")->isVisible()) << "one button";

        tapIn(tip, answer);
        EXPECT_EQ(stackDepth(), 1);
        EXPECT_EQ(topType(), PPCashView::kViewTypeId);
    }
}

// The tip's shade swallows taps, so the teaser cannot close beneath it.
TEST_F(PPCashViewTest, TheTeaserCannotBeClosedWhileTheTipIsUp) {
    open();
    ASSERT_NE(openTip(), nullptr);
    ASSERT_TRUE(tap("Button_close"));
    frames(1);
    EXPECT_EQ(stackDepth(), 2);
    EXPECT_EQ(topType(), TipsView::kViewTypeId);
}

TEST_F(PPCashViewTest, NeverPaysOutNorTellsTheHostAnything) {
    MYGAMESAPCE::addPPNums(12.5f);
    open();
    TipsView* tip = openTip();
    ASSERT_NE(tip, nullptr);
    tapIn(tip, "Button_yes");
    ASSERT_TRUE(tap("Button_close"));
    frames(1);
    EXPECT_FLOAT_EQ(MYGAMESAPCE::getPPNums(), 12.5f);
    EXPECT_EQ(hostEvents(), Lines{});
    EXPECT_EQ(adsShown(), Lines{});
}

}  // namespace
