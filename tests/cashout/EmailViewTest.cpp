// The e-mail popup: which addresses pass, the box it puts in place, one request at a time, what an
// acceptance or a refusal changes, an answer after closing, and that the address stays private.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CashoutTestEnv.h"
#include "cashout/EmailView.h"
#include "data/ShopConfig.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/EditBox.h"

namespace {

// Plays one card's exchange through the e-mail popup: a test opens it with a card and a callback,
// puts in an address, accepts, and then delivers the service's answer by hand. What went out is
// read from the recorded host calls. What the answer changed is read from the gem balance, the
// card's record, the toasts, the stack depth and the values collected in told_. An answer must
// follow a send, because it settles the request that is pending.
constexpr const char* kAddress = "Secret.Player@example.com";
// Differs from the refused spelling by an underscore in place of the dot before the at sign, which
// the pattern accepts.
constexpr const char* kGoodAddress = "secret_player@example.com";

// Price and product id are read from the configured card, so the expectations follow the
// configuration instead of repeating its numbers.
const ShopConfig& card() { return MYGAMESAPCE::getShopConfigs()[1]; }

class EmailViewTest : public CashoutTest {
protected:
    // The card and the callback are in place before the push. The callback captures the fixture
    // and appends to told_, so an empty told_ means the opener heard nothing.
    EmailView* open() {
        EmailView* view = EmailView::create();
        if (!view) return nullptr;
        view->setShopConfig(card());
        view->set([this](bool b) { told_.push_back(b); });
        return push(view);
    }
    // Calls the accept handler directly instead of tapping the button, then runs one frame so that
    // toasts and requests can be checked at once.
    static void send(EmailView* view, const std::string& address) {
        view->getEditBox()->setText(address);
        view->c_yes();
        frames(1);
    }

    std::vector<bool> told_;
};

// Addresses of the usual form pass; the obviously wrong do not.
TEST_F(EmailViewTest, TheAddressPatternTakesUsualAddressesAndRefusesTheObviouslyWrong) {
    struct Case {
        const char* address;
        bool accepted;
    };
    for (const Case& c : {
             Case{"ana.tester@example.org", true},      // a dot before the at sign
             Case{"someone@mail.example.co.uk", true},  // four domain labels
             Case{"abc@def.gh", true},
             Case{"UPPER@CASE.COM", true},
             Case{"first.last+tag@sub-domain.example.com", true},
             Case{"a_b-9%x@x-y.io", true},
             Case{"9@9.de", true},
             Case{"ana.testerexample.org", false},  // no at sign
             Case{"a b@c.de", false},               // spaces
             Case{"ab@c.de ", false},
             Case{" ab@c.de", false},
             Case{"a..b@c.de", false},  // two dots in a row
             Case{"ab@c..de", false},
             Case{".ab@c.de", false},  // leading or trailing dots
             Case{"ab.@c.de", false},
             Case{"ab@.c.de", false},
             Case{"ab@c.de.", false},
             Case{"", false},  // empty parts
             Case{"@c.de", false},
             Case{"ab@", false},
             Case{"ab@cde", false},   // no top-level label
             Case{"ab@c.d", false},   // ... of one letter
             Case{"ab@c.d3", false},  // ... or not of letters
             Case{"ab@@c.de", false},
             Case{"a@b@c.de", false},
             Case{"ab@-c.de", false},  // a label that starts or ends with a hyphen
             Case{"ab@c-.de", false},
             Case{"ab@c_d.de", false},
             Case{"ab@c.de\n", false},
             Case{"é@c.de", false},
         }) {
        EXPECT_EQ(EmailView::STLCheck(EmailView::kAddressPattern, c.address), c.accepted)
            << '"' << c.address << '"';
    }
    EXPECT_FALSE(EmailView::STLCheck("([", "a")) << "a broken pattern matches nothing";
}

TEST_F(EmailViewTest, TheBoxTakesTheFieldsPlaceEmptyWithItsHintAndThirtyCharacters) {
    EmailView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->getNodeByName("TextField")->isVisible());
    zen::EditBox* box = view->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(box->getPlaceHolder(), "Enter email");
    EXPECT_EQ(box->getAnchorPoint(), zen::Vec2(0.0f, 0.5f));
    // The layout's own field stays in the tree, hidden, and still gives the position that the box
    // must share.
    EXPECT_EQ(box->getPosition(), view->getNodeByName("TextField")->getPosition());
    // The limit also holds for text set from code: of 40 characters, the first 30 stay.
    box->setText(std::string(40, 'a'));
    EXPECT_EQ(box->getText(), std::string(30, 'a'));
    ASSERT_NE(view->getSpinner(), nullptr);
    EXPECT_FALSE(view->getSpinner()->isVisible());
}

TEST_F(EmailViewTest, AnEmptyBoxSendsNothingAndAMalformedAddressOnlyATip) {
    EmailView* view = open();
    view->c_yes();
    frames(1);
    // A depth of 1 is the popup alone, so the empty box did not even push a tip.
    EXPECT_EQ(stackDepth(), 1);
    send(view, "not an address");
    EXPECT_EQ(stackToasts(), std::vector<std::string>{"Email format is incorrect."});
    EXPECT_EQ(exchangeRequests(), std::vector<std::string>{});
    EXPECT_FALSE(view->isBusy());
}

TEST_F(EmailViewTest, WhileARequestIsOutAcceptingAgainSendsNothing) {
    EmailView* view = open();
    send(view, kGoodAddress);
    EXPECT_TRUE(view->isBusy());
    EXPECT_TRUE(view->getSpinner()->isVisible());
    // Tries the button and the handler itself, so a guard that only disabled the button would not
    // be enough.
    tapIn(view, "Button_accept");
    view->c_yes();
    // A request reads as address, space, product id. Comparing the whole list proves that exactly
    // one went out.
    EXPECT_EQ(exchangeRequests(),
              std::vector<std::string>{std::string(kGoodAddress) + " " + card().productId});
}

TEST_F(EmailViewTest, ARefusalTakesNothingShowsTheFailureAndLetsThePlayerTryAgain) {
    // With exactly the price in hand, a mistaken deduction would leave 0 and show up below.
    setStanding(card().gemPrice, 0, 0);
    EmailView* view = open();
    send(view, kGoodAddress);
    answerExchange(false);
    EXPECT_EQ(sceneToasts(), std::vector<std::string>{"Exchange fail !"});
    EXPECT_EQ(MYGAMESAPCE::getGems(), card().gemPrice);
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(card().productId), 0);
    EXPECT_EQ(told_, std::vector<bool>{});
    EXPECT_EQ(topViewType(), EmailView::kViewTypeId);
    EXPECT_FALSE(view->isBusy());
    EXPECT_FALSE(view->getSpinner()->isVisible());

    // The box still holds the address, so accepting again without retyping sends the second
    // request.
    view->c_yes();
    EXPECT_EQ(exchangeRequests().size(), 2u);
}

TEST_F(EmailViewTest, AnAcceptanceTakesTheGemsSetsTheRecordTellsTheOpenerAndCloses) {
    // One gem above the price: a balance of 1 afterwards shows that the price was taken once and
    // in full.
    setStanding(card().gemPrice + 1, 0, 0);
    send(open(), kGoodAddress);
    // Sending alone must not touch the balance; the gems go only when the acceptance arrives.
    EXPECT_EQ(gemsEvents, 0);
    answerExchange(true);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 1);
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(card().productId), 1);
    EXPECT_EQ(gemsEvents, 1);
    EXPECT_EQ(sceneToasts(), std::vector<std::string>{"Exchange success !"});
    EXPECT_EQ(told_, std::vector<bool>{true});
    EXPECT_EQ(stackDepth(), 0);
}

// The service holds the request once it has said yes, so it is paid for even when the player
// closed the popup meanwhile; only the popup's own part (toast, callback) is gone with it.
TEST_F(EmailViewTest, AnAnswerAfterThePopupClosedIsStillPaidForButReachesNoPopup) {
    setStanding(card().gemPrice, 0, 0);
    EmailView* view = open();
    const zen::WeakPtr<EmailView> gone(view);
    send(view, kGoodAddress);
    tapIn(view, "Button_Close");
    ASSERT_EQ(stackDepth(), 0);
    advance(0.5);
    ASSERT_EQ(gone.get(), nullptr) << "the closed popup is released before the answer";
    answerExchange(true);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
    EXPECT_EQ(MYGAMESAPCE::getShopRecord(card().productId), 1);
    EXPECT_EQ(gemsEvents, 1);
    EXPECT_EQ(told_, std::vector<bool>{});
    EXPECT_EQ(sceneToasts(), std::vector<std::string>{});
}

// A popup opened again for a card whose request went through meanwhile sends nothing more.
TEST_F(EmailViewTest, ACardAskedForAlreadyIsNotSentAgain) {
    setStanding(2 * card().gemPrice, 0, 0);
    send(open(), kGoodAddress);
    tapIn(topView(), "Button_Close");
    answerExchange(true);
    send(open(), kGoodAddress);
    EXPECT_EQ(exchangeRequests().size(), 1u);
    EXPECT_EQ(MYGAMESAPCE::getGems(), card().gemPrice);
}

// The address goes to the host and nowhere else: no log line, nothing in the settings store.
TEST_F(EmailViewTest, TheAddressIsNeitherLoggedNorStored) {
    setStanding(card().gemPrice, 0, 0);
    EmailView* view = open();
    send(view, kAddress);  // refused by the pattern
    send(view, kGoodAddress);
    answerExchange(true);
    for (const std::string& line : logLines_) {
        // Searching for the part before the at sign also catches an address that was cut short.
        EXPECT_EQ(line.find("secret_player"), std::string::npos) << line;
        EXPECT_EQ(line.find("Secret.Player"), std::string::npos) << line;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        // Read as raw bytes, so the search works whatever format a file in the folder has.
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("secret_player"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("Secret.Player"), std::string::npos) << entry.path();
    }
}

}  // namespace
