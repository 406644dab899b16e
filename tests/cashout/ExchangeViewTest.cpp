// The gift-card conditions: the held amounts against the card's, the ticks at exactly enough,
// refusing to go on while one falls short, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CashoutTestEnv.h"
#include "cashout/CashoutViews.h"
#include "cashout/EmailView.h"
#include "cashout/ExchangeView.h"
#include "data/ShopConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "ui/ViewCatalog.h"

namespace {

// Opens the conditions popup for the fourth configured card with gems, chests and login days set
// around its requirements, then taps its buttons. The popup shows the values read at its last
// refresh, so tests set the standing before opening it. Accepting leads either to the address
// popup or to a toast. The last test carries a request through that popup to see how the
// conditions react to a late answer.
const ShopConfig& card() { return MYGAMESAPCE::getShopConfigs()[3]; }

class ExchangeViewTest : public CashoutTest {
protected:
    ExchangeView* open() {
        ExchangeView* view = ExchangeView::create();
        if (!view) return nullptr;
        // The card must be set before refresh, which fills the texts and ticks from its
        // requirements.
        view->setShopConfig(card());
        view->refresh();
        return push(view);
    }
    static zen::Node* tickOf(ExchangeView* view, const std::string& text) {
        return view->getNodeByName(text)->getChildByName("check");
    }
};

TEST_F(ExchangeViewTest, AtExactlyEveryRequirementAllThreeTicksShowAndAcceptingAsksForTheAddress) {
    // Exactly the required amounts, so a comparison that demanded more than enough would hide the
    // ticks and fail here.
    setStanding(card().gemPrice, card().needChests, card().needLoginDays);
    ExchangeView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(textOf(view, "Text_tip_coin"), "210000/210000");
    EXPECT_EQ(textOf(view, "Text_tip_chest"), "460/460");
    EXPECT_EQ(textOf(view, "Text_tip_login"), "60/60");
    for (const char* name : {"Text_tip_coin", "Text_tip_chest", "Text_tip_login"}) {
        SCOPED_TRACE(name);
        zen::Node* tick = tickOf(view, name);
        EXPECT_TRUE(tick->isVisible());
        // The tick is a child of the text and sits 25 past its right edge, so its place depends on
        // the width of the filled-in string.
        EXPECT_FLOAT_EQ(tick->getPositionX(),
                        view->getNodeByName(name)->getContentSize().width + 25);
    }
    tapIn(view, "Button_accept");
    // The tap itself runs just one frame; this gives the address popup time to finish opening.
    advance(0.5);
    EXPECT_EQ(topViewType(), EmailView::kViewTypeId);
    EXPECT_EQ(MYGAMESAPCE::getGems(), card().gemPrice) << "nothing is taken here";
}

TEST_F(ExchangeViewTest, OneConditionShortOfItsRequirementKeepsItsTickHiddenAndRefusesToGoOn) {
    struct Case {
        const char* text;
        int gems, chests, days;
    };
    const ShopConfig& c = card();
    // Each case lowers a single amount by one, for example 459 of 460 chests, and leaves the other
    // two at exactly enough.
    for (const Case& k : {Case{"Text_tip_coin", c.gemPrice - 1, c.needChests, c.needLoginDays},
                          Case{"Text_tip_chest", c.gemPrice, c.needChests - 1, c.needLoginDays},
                          Case{"Text_tip_login", c.gemPrice, c.needChests, c.needLoginDays - 1}}) {
        SCOPED_TRACE(k.text);
        // Empties the stack between cases; the popup and toast of the previous round would
        // otherwise be counted in the depth and the toasts below.
        PopViewManage::getInstance()->clearView();
        setStanding(k.gems, k.chests, k.days);
        ExchangeView* view = open();
        for (const char* name : {"Text_tip_coin", "Text_tip_chest", "Text_tip_login"})
            EXPECT_EQ(tickOf(view, name)->isVisible(), std::string(name) != k.text) << name;
        tapIn(view, "Button_accept");
        EXPECT_EQ(stackToasts(),
                  std::vector<std::string>{"Redemption conditions are not complete!"});
        EXPECT_EQ(stackDepth(), 2) << "the conditions and the toast, no address popup";
    }
}

// The player may have lost a chest since the popup was filled: accepting reads the values again.
TEST_F(ExchangeViewTest, AcceptingChecksTheStandingOfThatMomentNotOfTheFill) {
    setStanding(card().gemPrice, card().needChests, card().needLoginDays);
    ExchangeView* view = open();
    // Drops the chests from 460 to 459 after the popup was filled with 460, so only a fresh
    // reading at the tap can refuse.
    MYGAMESAPCE::addGameChestNum(-1);
    tapIn(view, "Button_accept");
    EXPECT_EQ(stackToasts(), std::vector<std::string>{"Redemption conditions are not complete!"});
}

TEST_F(ExchangeViewTest, CloseTellsTheOpenerAndCloses) {
    ExchangeView* view = open();
    std::vector<bool> told;
    view->set([&told](bool b) { told.push_back(b); });
    tapIn(view, "Button_Close");
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(stackDepth(), 0);
}

TEST_F(ExchangeViewTest, OpensByNameForTheFirstNoviceCard) {
    ViewCatalog catalog;
    registerCashoutViews(catalog);
    // The catalog knows the name only after registration. No card is set here, so the view's own
    // default must supply the 20000 in the text. A wrong type would become null and be reported by
    // push.
    auto* view = push(dynamic_cast<ExchangeView*>(catalog.create("ExchangeView")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(topViewType(), ExchangeView::kViewTypeId);
    EXPECT_EQ(textOf(view, "Text_tip_coin"), "0/20000");
}

// The e-mail popup closed before the service's yes: the conditions still learn of it from the
// gems event and offer the card no more.
TEST_F(ExchangeViewTest, ARequestPaidForAfterTheAddressPopupClosedStopsTheAcceptButton) {
    // Twice the price leaves 420000 - 210000 = 210000 gems after the payment. All conditions are
    // still met, so the disabled button can only come from the card having been asked for already.
    setStanding(2 * card().gemPrice, card().needChests, card().needLoginDays);
    ExchangeView* view = open();
    tapIn(view, "Button_accept");
    advance(0.5);
    auto* email = topView<EmailView>();
    ASSERT_NE(email, nullptr);
    email->getEditBox()->setText("player@example.com");
    email->c_yes();
    // Closes the address popup while its request is still pending. The email pointer must not be
    // used after this.
    tapIn(email, "Button_Close");
    advance(0.5);
    // The conditions popup has to be the same instance, still open, when the answer arrives; it is
    // not reopened or refreshed by the test.
    ASSERT_EQ(topView<ExchangeView>(), view);
    answerExchange(true);
    auto* accept = dynamic_cast<zen::Button*>(view->getNodeByName("Button_accept"));
    EXPECT_FALSE(accept->isTouchEnabled());
    EXPECT_EQ(accept->getColor(), zen::Color3B(120, 120, 120));
    EXPECT_EQ(textOf(view, "Text_tip_coin"), "210000/210000");
    tapWhere(accept);
    frames(1);
    // Waits as long as a popup needs to open, so a wrongly opened one would be on top by the
    // check.
    advance(0.5);
    EXPECT_EQ(topViewType(), ExchangeView::kViewTypeId) << "no second address popup";
}

}  // namespace
