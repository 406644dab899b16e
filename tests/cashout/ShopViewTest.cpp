// The gift-card shop: the eighteen cards as the table and the records say, buying with enough or
// too few gems, the press fade, the history button, the banner, and a whole exchange that leaves
// the card greyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashout/CashoutTestEnv.h"
#include "cashout/CashoutViews.h"
#include "cashout/EmailView.h"
#include "cashout/ExchangeListView.h"
#include "cashout/ExchangeView.h"
#include "cashout/ShopView.h"
#include "data/LocalLanguage.h"
#include "data/ShopConfig.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "ui/ViewCatalog.h"

namespace {

using Touch = zen::Widget::TouchEventType;

// The size is checked first because s.size() - tail.size() is unsigned and would wrap for a tail
// longer than s. Pictures are compared by their tail so that whatever folder precedes "resource/"
// in a path does not matter.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A null parent, a missing node, a node that is no sprite and a sprite without a frame all give
// "<no name>", so a failed comparison prints which node was wanted instead of crashing.
std::string pictureOf(const zen::Node* parent, const std::string& name) {
    auto* sprite =
        parent ? dynamic_cast<zen::Sprite*>(parent->findDescendantByName(name)) : nullptr;
    if (!sprite || !sprite->getSpriteFrame()) return "<no " + name + ">";
    return sprite->getSpriteFrame()->texture()->path();
}

// Card k here is the same k that getBuyButton() takes, 0 to 17. The index is not checked, and a
// negative k would turn into a huge size_t.
const ShopConfig& option(int k) { return MYGAMESAPCE::getShopConfigs()[static_cast<size_t>(k)]; }

// Each test sets gems and records first and then calls open(), because the shop draws its cards
// from them when it fills.
class ShopViewTest : public CashoutTest {
protected:
    void SetUp() override {
        CashoutTest::SetUp();
        // The views must be registered before open(), which creates the shop by its name.
        registerCashoutViews(catalog_);
    }
    // The cast gives null when the catalog makes nothing or another type under that name.
    ShopView* open() { return push(dynamic_cast<ShopView*>(catalog_.create("ShopView"))); }
    // Item 0 of the list is the header, so table row r is item r + 1: row 0 is item 1 and row 5 is
    // item 6, the last.
    static zen::Widget* row(ShopView* shop, int r) {
        return shop->getListView()->getItem(static_cast<size_t>(r) + 1);
    }
    // Cards run three to a row, and the node names repeat in each row, so the search has to start
    // from the right one: card 7 is in row 7 / 3 = 2 under "mall_bg_1".
    static zen::Node* cell(ShopView* shop, int k) {
        return row(shop, k / 3)->findDescendantByName("mall_bg_" + std::to_string(k % 3));
    }
    // A whole touch on card k's buy button, through the shop's handler.
    static void press(ShopView* shop, int k) {
        zen::Button* buy = shop->getBuyButton(k);
        // ASSERT_NE returns from press() only; the test that called it goes on with its failure
        // recorded.
        ASSERT_NE(buy, nullptr);
        // The handler is called directly, without a hit test, so the press does not depend on
        // where the card is scrolled to.
        shop->buttonTouch(buy, Touch::Began);
        shop->buttonTouch(buy, Touch::Ended);
        frames(1);
    }

    ViewCatalog catalog_;
};

TEST_F(ShopViewTest, AFreshProfileShowsAllEighteenCardsWhiteWithTheNoviceRowFirst) {
    // The arguments are gems, chests and login days, the order the exchange test below fills from
    // a card's needs.
    setStanding(1234, 0, 0);
    ShopView* shop = open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(topViewType(), ShopView::kViewTypeId);
    EXPECT_EQ(textOf(shop, "text_current"), "1234");
    // Eighteen cards at three to a row make six rows, and the header makes seven items.
    ASSERT_EQ(shop->getListView()->getItemCount(), 7u) << "the header and six rows";

    const std::vector<std::string> titles = {
        "Novice benefits(only once)", "Amazon", "Google", "PayPal", "Starbucks", "Steam"};
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(textOf(row(shop, r), "text_tittle"), titles[static_cast<size_t>(r)]);
        // The background node has the same name in each row; only its picture tells the novice row
        // from the others.
        EXPECT_TRUE(endsWith(pictureOf(row(shop, r), "mall_once_bg_1_2"),
                             r == 0 ? "resource/mall_once_bg.png" : "resource/mall_google_1.png"));
    }
    for (int k = 0; k < 18; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        zen::Button* buy = shop->getBuyButton(k);
        ASSERT_NE(buy, nullptr);
        // Tags count on across the rows and do not restart at 0 in each: the last button of row 2
        // has tag 2 * 3 + 2 = 8.
        EXPECT_EQ(buy->getTag(), k);
        EXPECT_TRUE(buy->isTouchEnabled());
        EXPECT_EQ(buy->getColor(), zen::Color3B(255, 255, 255));
        EXPECT_EQ(textOf(buy, "textCoin"), std::to_string(option(k).gemPrice));
        EXPECT_EQ(textOf(cell(shop, k), "text_money"),
                  "$ " + std::to_string(option(k).dollarValue));
        // The name "mall_google_2_5_0" is shared by all the cells whatever their brand, so the
        // card type has to be read from the picture.
        EXPECT_TRUE(endsWith(pictureOf(cell(shop, k), "mall_google_2_5_0"),
                             MYGAMESAPCE::getShopCardIcon(option(k).cardType)));
        auto* money = dynamic_cast<zen::Text*>(cell(shop, k)->findDescendantByName("text_money"));
        // The price label depends on the card type alone: type 0 is written in white, the others
        // in black.
        const zen::Color4B expected =
            option(k).cardType == 0 ? zen::Color4B(255, 255, 255, 255) : zen::Color4B(0, 0, 0, 255);
        EXPECT_EQ(money->getTextColor(), expected) << "white on the dark card only";
    }
}

// A record of 1 or 2 gives the same look, grey and not touchable; 0 is the only value here that
// leaves a card for sale. Both records are written before open(), so the first fill already has to
// read them.
TEST_F(ShopViewTest, CardsWithAnExchangePendingOrDoneAreGreyAndDeaf) {
    MYGAMESAPCE::resetShopRecord(option(1).productId, 1);
    MYGAMESAPCE::resetShopRecord(option(2).productId, 2);
    ShopView* shop = open();
    for (int k : {1, 2}) {
        EXPECT_EQ(shop->getBuyButton(k)->getColor(), zen::Color3B(120, 120, 120)) << k;
        EXPECT_FALSE(shop->getBuyButton(k)->isTouchEnabled()) << k;
    }
    // Card 0 shares the row with the two grey ones, which shows that greying goes by card and not
    // by row.
    EXPECT_TRUE(shop->getBuyButton(0)->isTouchEnabled());

    // Settlement put card 1 back: the next fill shows it white again.
    MYGAMESAPCE::resetShopRecord(option(1).productId, 0);
    shop->refreshListView(false);
    EXPECT_TRUE(shop->getBuyButton(1)->isTouchEnabled());
    EXPECT_EQ(shop->getBuyButton(1)->getColor(), zen::Color3B(255, 255, 255));
}

// The two cases sit on either side of the limit: gems equal to the price are enough, and price - 1
// is not.
TEST_F(ShopViewTest, ExactlyThePriceOpensTheConditionsAndOneGemLessOnlyATip) {
    struct Case {
        int gems;
        bool opens;
    };
    for (const Case c : {Case{option(4).gemPrice, true}, Case{option(4).gemPrice - 1, false}}) {
        SCOPED_TRACE(c.gems);
        // The first case leaves the shop and the conditions popup on the stack. Without clearing
        // them the depth of 2 checked in the second case would count them as well.
        PopViewManage::getInstance()->clearView();
        setStanding(c.gems, 0, 0);
        ShopView* shop = open();
        press(shop, 4);
        // Only the last sound is compared, since opening the shop has already played its own.
        EXPECT_EQ(effectsPlayed().back(), c.opens ? "Audio/swipeIn.mp3" : "Audio/select.mp3");
        if (c.opens) {
            auto* exchange = topView<ExchangeView>();
            ASSERT_NE(exchange, nullptr);
            EXPECT_EQ(exchange->getShopConfig().productId, option(4).productId);
            // The text reads gems owned, a slash, gems needed; in this case both numbers are the
            // price.
            EXPECT_EQ(textOf(exchange, "Text_tip_coin"),
                      std::to_string(c.gems) + "/" + std::to_string(option(4).gemPrice));
        } else {
            EXPECT_EQ(stackToasts(), std::vector<std::string>{"Not enough coin."});
            // The toast is pushed on the same stack as the popups, so it counts towards the depth.
            EXPECT_EQ(stackDepth(), 2) << "the shop and the toast";
        }
        EXPECT_EQ(MYGAMESAPCE::getGems(), c.gems) << "choosing a card takes nothing";
    }
}

TEST_F(ShopViewTest, ARealTapOnACardGoesThroughTheTouchHandler) {
    setStanding(option(0).gemPrice, 0, 0);
    ShopView* shop = open();
    // Unlike press(), this taps at the button's place on the screen, so it also covers the wiring
    // from the widget to the handler.
    tapWhere(shop->getBuyButton(0));
    frames(1);
    EXPECT_EQ(topViewType(), ExchangeView::kViewTypeId);
}

// Card 7 is pressed without calling the handler's Ended step, so the fade can be watched apart
// from buying.
TEST_F(ShopViewTest, PressingFadesTheButtonAndLettingGoBringsItBack) {
    ShopView* shop = open();
    zen::Button* buy = shop->getBuyButton(7);
    shop->buttonTouch(buy, Touch::Began);
    advance(0.1);
    // The fade has reached 150 after 0.1 s and stays there, as the button is still held.
    EXPECT_EQ(buy->getOpacity(), 150);
    shop->buttonTouch(buy, Touch::Moved);
    // A touch that is cancelled has to restore the button just as a finished one does, or it would
    // stay faded.
    shop->buttonTouch(buy, Touch::Cancelled);
    advance(0.4);
    EXPECT_EQ(buy->getOpacity(), 255);
    EXPECT_EQ(stackDepth(), 1) << "a cancelled touch buys nothing";
    // The one sound is the shop's own opening; neither the press nor the cancel adds any.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Audio/swipeIn.mp3"});
}

// open() has filled the list once, and two more fills follow, one with each value of the flag. If
// a fill appended its six rows, the count would go from 7 to 13 and 19.
TEST_F(ShopViewTest, FillingAgainAddsNoRows) {
    ShopView* shop = open();
    shop->refreshListView(true);
    shop->refreshListView(false);
    EXPECT_EQ(shop->getListView()->getItemCount(), 7u);
}

// The header's words are part of its picture, so each language shows its own.
TEST_F(ShopViewTest, TheHeaderIsDrawnInTheLanguageTheGamePlaysIn) {
    const struct {
        AllLanguage language;
        const char* picture;
    } cases[] = {{LocalLanguage::kEnglish, "resource/shop_header.png"},
                 {LocalLanguage::kSimplifiedChinese, "resource/shop_header_zh-Hans.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Setting the language that is already loaded reads nothing, so the old texts are dropped
        // first to make each case load its own.
        LocalLanguage::getInstance()->unload();
        LocalLanguage::getInstance()->setLocalLanguage(c.language);
        ShopView* shop = open();
        ASSERT_NE(shop, nullptr);
        auto* header = dynamic_cast<zen::ImageView*>(
            shop->getListView()->getItem(0)->findDescendantByName("Image_header"));
        ASSERT_NE(header, nullptr);
        // Comparing tails cannot mix up the two pictures, because "shop_header.png" is not the end
        // of "shop_header_zh-Hans.png".
        EXPECT_TRUE(endsWith(header->getTextureName(), c.picture)) << header->getTextureName();
        // Both pictures must have this size, so that the header takes the same room in either
        // language.
        EXPECT_EQ(header->getPictureSize(), zen::Size(680, 140));
        // The shop is closed before the next round, so each language gets a newly built header.
        PopViewManage::getInstance()->popView();
        frames(1);
    }
}

TEST_F(ShopViewTest, TheBannerHidesWhileTheShopIsOpenAndTheBackButtonCloses) {
    open();
    EXPECT_EQ(hostCallsOf("hideBanner"), 1);
    // Checked while the shop is still open, so the showBanner call counted at the end can only
    // come from closing.
    EXPECT_EQ(hostCallsOf("showBanner"), 0);
    ASSERT_TRUE(tap("Button_back"));
    frames(1);
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(hostCallsOf("showBanner"), 1);
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
}

TEST_F(ShopViewTest, TheHistoryButtonOpensTheHistoryAndAsksTheService) {
    open();
    ASSERT_TRUE(tap("text_record"));
    advance(0.5);
    EXPECT_EQ(topViewType(), ExchangeListView::kViewTypeId);
    // Opening the history asks the host for the list exactly once; a second request would fail
    // here.
    EXPECT_EQ(hostCallsOf("exchangeListAll"), 1);
}

// Card to conditions to address to the service's yes: the gems go only then, the card's record
// is 1, and the shop's counter and card follow at once, like every other counter.
TEST_F(ShopViewTest, AnAcceptedExchangeGreysTheCardAndTheCounterFollowsAtOnce) {
    const ShopConfig& card = option(0);
    // The card costs 20000, so the player starts with 20005 gems and should end with 5. Chests and
    // login days are met exactly.
    setStanding(card.gemPrice + 5, card.needChests, card.needLoginDays);
    ShopView* shop = open();
    press(shop, 0);
    advance(0.5);
    auto* exchange = topView<ExchangeView>();
    ASSERT_NE(exchange, nullptr);
    tapIn(exchange, "Button_accept");
    advance(0.5);
    auto* email = topView<EmailView>();
    ASSERT_NE(email, nullptr);
    email->getEditBox()->setText("player@example.com");
    email->c_yes();
    // The request is recorded as the address, a space and the product id. At this point it has
    // been sent but not answered.
    EXPECT_EQ(exchangeRequests(), std::vector<std::string>{"player@example.com " + card.productId});
    EXPECT_EQ(MYGAMESAPCE::getGems(), card.gemPrice + 5) << "nothing taken before the answer";
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(card.productId), 0);

    // This is the step that takes the gems and writes the record; everything checked before it
    // must still show the old values.
    answerExchange(true);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 5);
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(card.productId), 1);
    // The same popup object must be on top again, not a new one, and that also keeps the pointer
    // valid for the checks that follow.
    EXPECT_EQ(topView<ExchangeView>(), exchange) << "the e-mail popup closed itself";
    auto* accept = dynamic_cast<zen::Button*>(exchange->getNodeByName("Button_accept"));
    EXPECT_FALSE(accept->isTouchEnabled());
    EXPECT_EQ(accept->getColor(), zen::Color3B(120, 120, 120));
    EXPECT_EQ(textOf(exchange, "Text_tip_coin"), "5/20000") << "the conditions show what is left";
    EXPECT_EQ(textOf(shop, "text_current"), "5") << "the counter follows the gems event";
    // The card is already grey under the conditions popup, before closing it causes another fill.
    EXPECT_FALSE(shop->getBuyButton(0)->isTouchEnabled());

    tapIn(exchange, "Button_Close");
    EXPECT_EQ(topViewType(), ShopView::kViewTypeId);
    // Checked a second time because closing the conditions fills the shop again, and that fill
    // must not bring the card back.
    EXPECT_FALSE(shop->getBuyButton(0)->isTouchEnabled());
    EXPECT_EQ(shop->getBuyButton(0)->getColor(), zen::Color3B(120, 120, 120));
    EXPECT_EQ(textOf(shop, "text_current"), "5");
}

// The record can move while the shop is open (the home screen's settlement, a request answered
// after its popup closed): a tap reads it at that moment, and the shop fills again however the
// conditions popup was closed, the back key included.
TEST_F(ShopViewTest, ATapReadsTheRecordThenAndAnyCloseOfTheConditionsRefillsTheShop) {
    const ShopConfig& card = option(0);
    // Gems for two cards rule out a short balance as the reason the first press opens nothing.
    setStanding(2 * card.gemPrice, card.needChests, card.needLoginDays);
    ShopView* shop = open();
    MYGAMESAPCE::resetShopRecord(card.productId, 1);  // no event tells the shop
    // The button still shows the state of the last fill, which is how a tap can reach a card whose
    // record has moved on.
    ASSERT_TRUE(shop->getBuyButton(0)->isTouchEnabled());
    press(shop, 0);
    advance(0.5);
    EXPECT_EQ(topViewType(), ShopView::kViewTypeId) << "no conditions for a card asked for";
    // The refused tap also greys the card, so the stale button is put right without opening
    // anything.
    EXPECT_FALSE(shop->getBuyButton(0)->isTouchEnabled());

    // The record goes back to 0 and the shop is filled by hand, so the second press starts from a
    // card that is for sale.
    MYGAMESAPCE::resetShopRecord(card.productId, 0);
    shop->refreshListView(false);
    press(shop, 0);
    advance(0.5);
    ASSERT_EQ(topViewType(), ExchangeView::kViewTypeId);
    // The record changes while the conditions are open, so only a fill made after they close can
    // show the card grey.
    MYGAMESAPCE::resetShopRecord(card.productId, 2);
    PopViewManage::getInstance()->popView();  // what the back key does: no callback
    advance(0.5);
    EXPECT_EQ(topViewType(), ShopView::kViewTypeId);
    EXPECT_FALSE(shop->getBuyButton(0)->isTouchEnabled());
    EXPECT_EQ(shop->getBuyButton(0)->getColor(), zen::Color3B(120, 120, 120));
}

}  // namespace
