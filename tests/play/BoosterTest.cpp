// The three boosters on the play screen: buying one out of stock, aiming and cancelling, the
// wand with its picker, the hammer, the shuffle, and the out-of-reach tip's free shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FightTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/testing/NodeFinder.h"
#include "rewards/BuyPropView.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/MobClickCpp.h"
#include "platform/PlatformTestEnv.h"
#include "play/CheckGameEndTipView.h"
#include "play/Item1Pop.h"

namespace {

// Plays the three boosters on a real play screen, with their stock kept in settings and their uses
// read back from the analytics log. A test saves a prepared board, resumes it, presses a booster
// by its number 1 to 3 and then checks stock, board, sounds and node order. The fixture puts a
// recording host behind the bridge, and most tests let the animations settle before they judge the
// result. Booster k keeps its stock in entry k - 1 of this table, so the order here must follow
// the button numbers.
constexpr std::array<SettingOption, 3> kStock = {SettingOption::numItem_1, SettingOption::numItem_2,
                                                 SettingOption::numItem_3};

class BoosterTest : public FightTest {
protected:
    // The base fixture is set up first and the recording host is installed after it, so screens
    // opened by a test find that host behind the bridge.
    void SetUp() override {
        FightTest::SetUp();
        host_ = std::make_shared<RecordingHost>();
        Orvane::HostBridge::install(host_);
    }
    // Undone in reverse: the host goes first, then tasks still queued are drained while the base
    // fixture is still up, so none is left over for the next test.
    void TearDown() override {
        Orvane::HostBridge::install(nullptr);
        zen::MainThreadQueue::shared().drain();
        FightTest::TearDown();
    }

    // Boosters count from 1 here, as the buttons do: k = 2 reads kStock[1]. Any k outside 1 to 3
    // would index past the table.
    static int stock(int k) { return MYGAMESAPCE::getSettingOptionInt(kStock[k - 1]); }
    static void setStock(int k, int n) { MYGAMESAPCE::setSettingOptionInt(kStock[k - 1], n); }
    static int gems() { return MYGAMESAPCE::getGems(); }
    static bool press(int k) { return zen::testing::tapNode("Button_Item_" + std::to_string(k)); }

    // A pair at the bottom left keeps the board going after one star has gone.
    static Cells pairBoard() {
        Cells cells = quietBoard();
        cells[cell(0, 1)] = 0;
        return cells;
    }
    // Saving comes before opening, since the screen builds its board from the saved run. A resumed
    // board must be playable at once, without the lock of a fresh run. The result may be null, so
    // callers assert on it before use.
    FightLayer* openBoard(const Cells& cells, int level = 1, int score = 0) {
        saveRun(cells, level, score);
        FightLayer* view = openResumed();
        if (view) {
            EXPECT_FALSE(view->isTouchLocked());
        }
        return view;
    }

    // The view on top hangs under a wrapper tagged with the stack's current tag. With no wrapper,
    // or with some other view on top, this gives null, which is how the tests tell that no
    // purchase is open.
    BuyPropView* topPurchase() const {
        zen::Node* wrapper = root_->getChildByTag(stack()->getCurTag());
        return wrapper ? dynamic_cast<BuyPropView*>(wrapper->getChildByTag(99999)) : nullptr;
    }
    // Pays for the booster on offer with exactly its price.
    static void buyWithGems() {
        // Overwrites the gems with the exact price, so the balance is 0 after a purchase whatever
        // it was before.
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, BuyPropView::kGemPrice);
        advance(0.5);  // the popup has grown in
        // A failed ASSERT returns from this helper only; the calling test runs on, and its own
        // checks on stock then fail too.
        ASSERT_TRUE(zen::testing::tapNode("Button_yes"));
        frames(2);
    }

    static void tapColour(FightLayer* view, int colour) {
        // A button's tag is its colour. Hidden buttons are skipped because the picker leaves out
        // the target's own colour, so asking for that one ends in the failure below and not in a
        // stray tap.
        for (zen::Button* button : view->getItemPop()->colourButtons) {
            if (!button || !button->isVisible() || button->getTag() != colour) continue;
            tapAt(zen::testing::worldCentre(button));
            return;
        }
        ADD_FAILURE() << "the picker offers no colour " << colour;
    }

    // Looks at direct children only, so it has to be given the node the tip is attached to, which
    // is the scene root and not the play screen.
    static std::vector<CheckGameEndTipView*> tipsOn(zen::Node* root) {
        std::vector<CheckGameEndTipView*> out;
        for (const auto& child : root->getChildren())
            if (auto* tip = dynamic_cast<CheckGameEndTipView*>(child.get())) out.push_back(tip);
        return out;
    }

    // Reads the whole log afresh on each call. A log that can't be opened reads as an empty
    // string, so uses() then counts 0.
    static std::string analyticsText() {
        std::ifstream in(umeng::MobClickCpp::logPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static int uses(const std::string& item) {
        const std::string text = analyticsText();
        // For item_1 this is "call":"use","args":["item_1" with the closing quote included, so a
        // longer name that starts the same doesn't match. The count spans the whole log, not just
        // the latest step.
        const std::string needle = "\"call\":\"use\",\"args\":[\"" + item + "\"";
        int n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }

    // Still where it was: not aiming, nothing raised, nothing spent.
    static void expectIdle(FightLayer* view) {
        EXPECT_FALSE(view->isUsingItem());
        EXPECT_FALSE(view->getDimLayer()->isVisible());
        EXPECT_FALSE(view->getItemPop()->isVisible());
        EXPECT_FALSE(view->itemPanel->isVisible());
        EXPECT_EQ(view->blockNode->getLocalZOrder(), FightLayer::kIdleZOrder);
        // Here k counts from 0, as the view's arrays do, unlike press() and stock(). The z-order
        // is read from the frame's parent, since that is the node raised while aiming.
        for (int k = 0; k < 3; ++k) {
            EXPECT_FALSE(view->itemHighlights[k]->isVisible());
            EXPECT_EQ(view->itemFrames[k]->getParent()->getLocalZOrder(), FightLayer::kIdleZOrder);
            EXPECT_EQ(view->itemFrames[k]->getChildByTag(FightLayer::kHighlightParticleTag),
                      nullptr);
        }
    }

    std::shared_ptr<RecordingHost> host_;
};

TEST_F(BoosterTest, OutOfStockABoosterOffersItsPurchaseAndClosingItGrantsNothing) {
    struct Case {
        int k;
        const char* offer;
        const char* reward;
    };
    const std::vector<Case> cases = {{1, "Change the color of a block.", "magicTool"},
                                     {2, "Re arrange all squares.", "refreshTool"},
                                     {3, "Eliminate any block.", "hammerTool"}};
    FightLayer* view = openBoard(pairBoard());
    ASSERT_NE(view, nullptr);
    // Taken once before the loop: all three offers are closed on the same screen, so a change made
    // by any of them shows up against this copy.
    const std::vector<int> before = boardCells(view);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward);
        ASSERT_TRUE(press(c.k));
        BuyPropView* offer = topPurchase();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->tipText->getString(), c.offer);
        EXPECT_EQ(offer->getRewardName(), c.reward);
        advance(0.5);
        ASSERT_TRUE(zen::testing::tapNode("Button_Close"));
        frames(2);
        EXPECT_EQ(topPurchase(), nullptr);
        EXPECT_EQ(stock(c.k), 0);
        expectIdle(view);
        EXPECT_FALSE(view->isTouchLocked());
        EXPECT_EQ(boardCells(view), before);
    }
    // A bought shuffle acts at once and never reaches the stock, so the stock check above could
    // not notice one granted by closing. Its use in the log would.
    EXPECT_EQ(uses("item_2"), 0);
}

TEST_F(BoosterTest, ABoughtWandGoesToStockAimsAndIsSpentOnTheColourPicked) {
    FightLayer* view = openBoard(pairBoard());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(press(1));
    // No second press follows: the purchase itself must start the aiming that the checks below
    // look for.
    buyWithGems();
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(stock(1), 1);
    EXPECT_EQ(view->itemCountTexts[0]->getString(), "1");
    ASSERT_TRUE(view->isUsingItem());
    EXPECT_EQ(view->getUsingItem(), SettingOption::numItem_1);
    EXPECT_TRUE(view->getDimLayer()->isVisible());
    EXPECT_TRUE(view->itemPanel->isVisible());
    EXPECT_EQ(view->itemText->getString(), "Color Wand");
    EXPECT_EQ(view->itemTipText->getString(), "Tap a star to change its color.");
    EXPECT_EQ(view->blockNode->getLocalZOrder(), FightLayer::kAimedBoardZOrder);
    EXPECT_TRUE(view->itemHighlights[0]->isVisible());
    EXPECT_EQ(view->itemFrames[0]->getParent()->getLocalZOrder(), FightLayer::kRaisedBoosterZOrder);
    EXPECT_NE(view->itemFrames[0]->getChildByTag(FightLayer::kHighlightParticleTag), nullptr);
    EXPECT_FALSE(view->getItemPop()->isVisible());

    // Aimed at (5, 5); its own colour is not offered.
    StarData* target = view->getGameEngine().getStarData(5, 5);
    // Read before the recolour, since target points at live star data whose colour changes once a
    // colour is picked.
    const int own = static_cast<int>(target->color);
    tapCell(view, 5, 5);
    ASSERT_TRUE(view->getItemPop()->isVisible());
    EXPECT_TRUE(target->isSelected);
    const std::vector<int> offered = view->getItemPop()->offeredColours();
    // Five colours less the star's own leave four.
    EXPECT_EQ(offered.size(), 4u);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), own), 0);
    // The target again hides the picker and keeps aiming, at no cost.
    tapCell(view, 5, 5);
    EXPECT_FALSE(view->getItemPop()->isVisible());
    EXPECT_TRUE(view->isUsingItem());
    EXPECT_EQ(stock(1), 1);

    tapCell(view, 5, 5);
    // The next colour round the five, so own 4 gives 0 and own 2 gives 3. It can never equal own,
    // so the picker is sure to offer it.
    const int picked = (own + 1) % 5;
    tapColour(view, picked);
    EXPECT_EQ(stock(1), 0);
    EXPECT_EQ(uses("item_1"), 1);
    // The star's data takes the new colour at once, while the sprite's shown colour is checked
    // only after the blink.
    EXPECT_EQ(target->color, static_cast<unsigned>(picked));
    EXPECT_FALSE(target->isSelected);
    EXPECT_TRUE(view->isTouchLocked());  // while the star blinks
    EXPECT_EQ(soundsNamed("magic.mp3").size(), 1u);
    expectIdle(view);
    // The extra 0.1 carries the clock past the end of the blink, so the unlock doesn't hang on
    // landing on the exact frame.
    advance(Star::kColourBlink + 0.1);
    EXPECT_FALSE(view->isTouchLocked());
    EXPECT_EQ(dynamic_cast<Star*>(target->star)->getShowColor(), picked);
    EXPECT_EQ(view->getGameEngine().starCount(), 100);  // a recolour removes nothing
}

TEST_F(BoosterTest, ABoughtHammerStrikesItsTargetForFivePointsAndABoughtShuffleActsAtOnce) {
    FightLayer* view = openBoard(pairBoard());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(press(3));
    buyWithGems();
    EXPECT_EQ(stock(3), 1);
    ASSERT_TRUE(view->isUsingItem());
    EXPECT_EQ(view->itemText->getString(), "Hammer");

    tapCell(view, 5, 5);
    EXPECT_TRUE(view->isTouchLocked());  // it strikes without a second tap
    EXPECT_NE(view->getRootNode()->getChildByName(FightLayer::kHammerName), nullptr);
    // The stock is still 1 in mid-swing and drops only by the time the board has settled, unlike
    // the wand, which is paid for as soon as the colour is picked.
    EXPECT_EQ(stock(3), 1);  // paid when it lands
    advance(FightLayer::kHammerSoundAt + 0.05);
    EXPECT_EQ(soundsNamed("hammer.mp3").size(), 1u);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view->getRootNode()->getChildByName(FightLayer::kHammerName), nullptr);
    EXPECT_EQ(stock(3), 0);
    EXPECT_EQ(uses("item_3"), 1);
    EXPECT_EQ(view->getGameLogic().score(), 5);
    EXPECT_EQ(view->getGameEngine().starCount(), 99);
    // The star from row 6 now sits in row 5. The untouched quiet board serves as reference because
    // pairBoard() differs from it only at (0, 1).
    EXPECT_EQ(boardCells(view)[cell(5, 5)], quietBoard()[cell(6, 5)]);  // the column fell
    expectIdle(view);

    // The shuffle bought goes straight on: nothing to stock, the board glides at once.
    const std::vector<int> before = boardCells(view);
    ASSERT_TRUE(press(2));
    buyWithGems();
    // Proves little alone, as the stock was 0 before the purchase; together with the logged use
    // below it shows the shuffle was spent and not lost.
    EXPECT_EQ(stock(2), 0);
    EXPECT_EQ(uses("item_2"), 1);
    EXPECT_TRUE(view->isTouchLocked());
    std::vector<int> after = boardCells(view);
    EXPECT_NE(after, before);
    // Sorted, both lists must match: a shuffle moves the cells' codes about but adds, drops and
    // recolours none, and the cell emptied by the hammer counts too.
    std::vector<int> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, sortedBefore);
}

TEST_F(BoosterTest, EveryWayOfCancellingAimLeavesTheStockAndTheBoardAsTheyWere) {
    struct Case {
        const char* how;
        std::function<void(FightLayer*)> cancel;
    };
    const std::vector<Case> cases = {
        {"a tap off the board", [](FightLayer* v) { tapAt(worldOfCell(v, -2, 4)); }},
        {"the same booster", [](FightLayer*) { press(1); }},
        {"another booster", [](FightLayer*) { press(2); }},
        {"pause", [](FightLayer*) { zen::testing::tapNode("Button_Pause"); }},
        {"the shop", [](FightLayer*) { zen::testing::tapNode("BuyGems"); }},
    };
    // Each round opens its own screen, with the stock reset, so one way of cancelling can't lean
    // on what the last one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        setStock(1, 1);
        FightLayer* view = openBoard(pairBoard());
        ASSERT_NE(view, nullptr);
        const std::vector<int> before = boardCells(view);
        const size_t depth = stack()->getTagStack().size();
        ASSERT_TRUE(press(1));
        // Cancelling is tried from the deepest state, with the picker open and a star selected, so
        // each way has to undo both.
        tapCell(view, 4, 4);
        ASSERT_TRUE(view->getItemPop()->isVisible());
        c.cancel(view);
        frames(2);
        expectIdle(view);
        EXPECT_EQ(stock(1), 1);
        EXPECT_EQ(stock(2), 0);
        // Booster 2 is out of stock, so a press that did more than cancel would open its purchase,
        // and the shop button would open the shop. An unchanged depth rules out both.
        EXPECT_EQ(stack()->getTagStack().size(), depth);  // no popup opened
        EXPECT_EQ(boardCells(view), before);
        EXPECT_FALSE(view->getGameEngine().getStarData(4, 4)->isSelected);
        stack()->clearView();
        frames(2);
    }
}

TEST_F(BoosterTest, NoBoosterActsWhileTheBoardIsLocked) {
    setStock(2, 1);
    FightLayer* view = openScreen();  // a fresh run: banner and drop-in
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isTouchLocked());
    const std::vector<int> before = boardCells(view);
    // Called directly, so the boosters' own lock check is tested and not just the buttons.
    // Boosters 1 and 3 are out of stock and would push a purchase onto the stack; booster 2 has
    // one and would spend it.
    view->c_useItem1();
    view->c_useItem2();
    view->c_useItem3();
    EXPECT_EQ(stack()->getTagStack().size(), 1u);
    EXPECT_FALSE(view->isUsingItem());
    EXPECT_EQ(stock(2), 1);
    EXPECT_EQ(boardCells(view), before);
}

TEST_F(BoosterTest, TheWandAndTheHammerComeMirroredFromColumnSixOn) {
    struct Case {
        int k, col;
        bool mirrored;
    };
    const std::vector<Case> cases = {{1, 5, false}, {1, 7, true}, {3, 5, false}, {3, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.k == 1 ? "wand at column " : "hammer at column ") + std::to_string(c.col));
        setStock(c.k, 1);
        FightLayer* view = openBoard(pairBoard());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(press(c.k));
        StarData* target = view->getGameEngine().getStarData(5, c.col);
        // Worked out in the root node's own space, the same space as the tool's position, so the
        // two compare directly without a world conversion.
        const zen::Vec2 cellCentre = view->getBoardOrigin() + Star::cellPosition(5, c.col);
        tapCell(view, 5, c.col);
        zen::Node* tool = nullptr;
        if (c.k == 1) {
            // The wand's node appears only after a colour is picked, while the hammer's is there
            // right after the tap on the star.
            tapColour(view, (static_cast<int>(target->color) + 1) % 5);
            tool = view->getRootNode()->getChildByName(FightLayer::kWandName);
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(tool->getPosition(), cellCentre);
            // Mirroring is a negative x scale, so the size is checked without its sign and the
            // sign on its own further down.
            EXPECT_FLOAT_EQ(std::abs(tool->getScaleX()), FightLayer::kWandScale);
        } else {
            tool = view->getRootNode()->getChildByName(FightLayer::kHammerName);
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(tool->getPosition(), cellCentre - zen::Vec2(0, FightLayer::kHammerBelowStar));
        }
        EXPECT_EQ(tool->getScaleX() < 0, c.mirrored);
        EXPECT_EQ(tool->getLocalZOrder(), FightLayer::kItemZOrder);
        settle(view);
        stack()->clearView();
        frames(2);
    }
}

TEST_F(BoosterTest, TheHammerPaysACoinStarsGemAndEarnsTheChestStarsReward) {
    Cells cells = pairBoard();
    // The tens are added on top of the colour, so a star of colour 3 becomes 13 as a coin star and
    // 23 as a chest star.
    cells[cell(5, 5)] += 10;  // a coin star
    cells[cell(6, 7)] += 20;  // the chest star
    setStock(3, 2);
    FightLayer* view = openBoard(cells);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->getGameEngine().getStarData(5, 5)->isCoin);

    ASSERT_TRUE(press(3));
    tapCell(view, 5, 5);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(gems(), 1);

    ASSERT_TRUE(press(3));
    // The first strike emptied a cell in column 5 and only that column fell, so the chest star is
    // still at (6, 7).
    tapCell(view, 6, 7);
    // Earned when the star pops; a chest popup, once the board settles, takes the mark away.
    bool earned = false;
    // Looks every frame, because the mark may be gone again by the time the board is at rest. The
    // loop ends once the mark has been seen and the board is unlocked, or after 6 seconds, so a
    // missing reward fails the test and doesn't hang it.
    for (double t = 0; t < 6 && (view->isTouchLocked() || !earned); t += kFrame) {
        earned = earned || view->hasChestReward();
        advance(kFrame);
    }
    EXPECT_TRUE(earned);
    EXPECT_EQ(stock(3), 0);
}

TEST_F(BoosterTest, AHammerOrAWandThatLeavesNoGroupEndsTheBoard) {
    // Three stars on the bottom row: a pair and a lone one.
    Cells cells{};
    // -1 is an empty cell. The zeros from the braces would instead fill the board with stars of
    // colour 0.
    cells.fill(-1);
    cells[cell(0, 0)] = 0;
    cells[cell(0, 1)] = 0;
    cells[cell(0, 2)] = 1;
    // Either tool breaks the pair: the hammer leaves colours 0 and 1, the wand leaves 0, 2, 1, and
    // no two neighbours match.
    for (int k : {3, 1}) {
        SCOPED_TRACE(k == 3 ? "hammer" : "wand");
        setStock(k, 1);
        FightLayer* view = openBoard(cells);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(press(k));
        tapCell(view, 0, 1);
        if (k == 1) tapColour(view, 2);
        // Capped at 600 frames, so a board that never ends fails the check below and doesn't loop
        // forever.
        for (int i = 0; i < 10 * 60 && view->getGameEngine().starCount() > 0; ++i) advance(kFrame);
        // A lone star never goes in play: the leftovers went in the end-of-board bonus.
        EXPECT_EQ(view->getGameEngine().starCount(), 0);
        // The hammer's own 5 points are the floor for its round; a recolour earns nothing, so the
        // wand's floor is 0.
        EXPECT_GE(view->getGameLogic().score(), k == 3 ? 5 : 0);
        stack()->clearView();
        frames(2);
    }
}

TEST_F(BoosterTest, AShuffleSpendsOneAndHoldsTheBoardUntilItsCheck) {
    Cells cells{};
    // Half the stars of one colour and half of another: only a perfect checkerboard would leave no
    // group, so after the shuffle the board almost surely plays on and keeps its 100 stars.
    for (int i = 0; i < LevelData::kCellCount; ++i) cells[i] = i < 50 ? 0 : 1;
    setStock(2, 2);
    FightLayer* view = openBoard(cells);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(press(2));
    EXPECT_EQ(stock(2), 1);
    EXPECT_EQ(view->itemCountTexts[1]->getString(), "1");
    EXPECT_EQ(uses("item_2"), 1);
    EXPECT_EQ(soundsNamed("shuffle.mp3").size(), 1u);
    EXPECT_FALSE(view->isUsingItem());
    ASSERT_TRUE(view->isTouchLocked());
    const std::vector<int> shuffled = boardCells(view);
    tapCell(view, 0, 0);  // ignored while the stars glide
    EXPECT_EQ(boardCells(view), shuffled);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view->getGameEngine().starCount(), 100);
}

TEST_F(BoosterTest, TheOutOfReachTipOpensOncePerBoardAndItsFreeShuffleIsSpentAtOnce) {
    // A group of 72 (rows 0-6 and two more) over a quiet top with one upright pair in column 5.
    Cells cells{};
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col) cells[cell(row, col)] = (row + 2 * col) % 4 + 1;
    // The pattern above uses colours 1 to 4 and no two neighbours match: one row up shifts the
    // colour by 1, one column across by 2. Colour 0 is therefore found in this group alone.
    for (int i = 0; i < 72; ++i) cells[i] = 0;
    // (8, 5) has colour (8 + 10) % 4 + 1 = 3, and (9, 5) takes it in place of 4. This pair
    // outlives the big removal, so the board still has a move and doesn't end.
    cells[cell(9, 5)] = cells[cell(8, 5)];
    // A level whose target the rest of the board cannot reach.
    int level = 1;
    while (GameLogic::getLvPassSocre(level) < 40000) ++level;
    FightLayer* view = openBoard(cells, level);
    ASSERT_NE(view, nullptr);

    tapCell(view, 0, 0);
    // Checked before settling: the tip is raised by the tap itself, not after the stars have
    // fallen.
    EXPECT_TRUE(view->isEndTipShown());
    std::vector<CheckGameEndTipView*> tips = tipsOn(root_.get());
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0]->getLocalZOrder(), FightLayer::kEndTipZOrder);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view->getGameEngine().starCount(), 28);

    ASSERT_TRUE(zen::testing::tapNode("Button_no"));
    // The test delivers the video's result itself, and the frames after it give the grant time to
    // reach the screen.
    AndroidMoxuSDK::onShowVideoCall(1, 0);
    frames(3);
    EXPECT_TRUE(tipsOn(root_.get()).empty());
    // The granted shuffle went straight into use.
    EXPECT_EQ(stock(2), 0);
    EXPECT_EQ(uses("item_2"), 1);
    EXPECT_TRUE(view->isTouchLocked());
    ASSERT_TRUE(settle(view));

    // Another removal on the same board asks no more.
    StarData* any = nullptr;
    // The shuffled layout isn't known, so no fixed cell can be tapped. The loop keeps the last
    // star it meets, skipping empty cells.
    for (StarData* d : view->getGameEngine().grid())
        if (d) any = d;
    ASSERT_NE(any, nullptr);
    // Marks the star's group, which doDestroyStars() then removes, so this order matters. Both are
    // called directly, without a tap.
    view->getGameEngine().findSameStarNum(any);
    view->doDestroyStars();
    EXPECT_TRUE(tipsOn(root_.get()).empty());
}

}  // namespace
