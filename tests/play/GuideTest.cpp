// The first-play guide: which group it picks, where the hand points, the one tap it takes, and a
// board with nothing to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "FightTestEnv.h"
#include "data/SettingAccess.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/testing/NodeFinder.h"

namespace {

using CellList = std::vector<std::pair<int, int>>;

// Boards are planted cell by cell, saved as a run and resumed, so a test knows beforehand which
// groups the guide can choose from; the last test opens a new run instead. Rows count up from the
// bottom. Opening the screen uses up the guide flag, so a test that opens several boards must
// switch it on again each time.
class GuideTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        // Set after the base set-up, so nothing done there can leave the flag off.
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isNeedGuide, true);
    }

    // No group anywhere, in three colours: the other two are left for planting groups.
    static Cells threeColourBoard() {
        Cells cells{};
        // A step right adds 2 and a step up adds 1, modulo 3, so touching cells differ: (0,0) is
        // 0, (0,1) is 2 and (1,0) is 1. Colours 3 and 4 stay unused.
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col) cells[cell(row, col)] = (row + 2 * col) % 3;
        return cells;
    }

    // Gives the cells one colour that none of their other neighbours has, so they form exactly
    // one group on the quiet board.
    static void plant(Cells& cells, const CellList& group) {
        // Cells of the group itself are skipped below, since they are about to be repainted and
        // their old colours do not matter.
        auto inGroup = [&group](int r, int c) {
            return std::find(group.begin(), group.end(), std::make_pair(r, c)) != group.end();
        };
        // Colours are tried from 0 up and the first without a clash wins. For (0,3) and (0,4) the
        // neighbours hold 0 and 1, so both cells become 2. Groups planted earlier count as
        // neighbours too, which keeps later ones apart from them. Nothing checks that the cells
        // touch each other; the caller must see to that.
        for (int colour = 0; colour < 5; ++colour) {
            bool clash = false;
            for (auto [r, c] : group) {
                const CellList around = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                for (auto [nr, nc] : around) {
                    if (nr < 0 || nr > 9 || nc < 0 || nc > 9 || inGroup(nr, nc)) continue;
                    if (cells[cell(nr, nc)] == colour) clash = true;
                }
            }
            if (clash) continue;
            for (auto [r, c] : group) cells[cell(r, c)] = colour;
            return;
        }
        // The failure is recorded but the test runs on, with the board left as it was.
        ADD_FAILURE() << "no colour keeps the planted group apart";
    }

    FightLayer* openBoard(const Cells& cells) {
        saveRun(cells, 1, 0);
        return openResumed();
    }

    // Works on a copy; comparing sorted lists makes the order in which the guide names its cells
    // irrelevant.
    static CellList sorted(CellList cells) {
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    // Null while no shade is up, which is how the tests tell that the guide is not on screen.
    static zen::Node* clipping(FightLayer* view) {
        return view->getRootNode()->getChildByName(FightLayer::kGuideClippingName);
    }
};

// Each case sets the winner against rivals that break or lose one rule. Reaching column 2 or 7
// costs a triple its middle standing. Touching row 0 or going above row 5 rules out both groups of
// four, and the triple then beats the pair on size. In the last case the winner is planted second,
// so planting order plays no part.
TEST_F(GuideTest, PicksAGroupInTheMiddleColumnsFirstThenTheLargestThenTheFirst) {
    struct Case {
        const char* what;
        std::vector<CellList> groups;
        CellList chosen;
    };
    const std::vector<Case> cases = {
        {"a middle pair beats a triple reaching column 2",
         {{{2, 4}, {2, 5}}, {{4, 2}, {4, 3}, {4, 4}}},
         {{2, 4}, {2, 5}}},
        {"a middle pair beats a triple reaching column 7",
         {{{3, 5}, {3, 6}, {3, 7}}, {{1, 3}, {1, 4}}},
         {{1, 3}, {1, 4}}},
        {"without a middle group the largest in rows 1-5 wins",
         {{{0, 0}, {0, 1}, {0, 2}, {0, 3}},
          {{5, 8}, {6, 8}, {7, 8}, {8, 8}},
          {{2, 0}, {2, 1}, {2, 2}},
          {{4, 8}, {4, 9}}},
         {{2, 0}, {2, 1}, {2, 2}}},
        {"of two equal middle groups the first in row order",
         {{{3, 3}, {3, 4}}, {{1, 5}, {1, 6}}},
         {{1, 5}, {1, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening the previous case's board switched the flag off.
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isNeedGuide, true);
        Cells cells = threeColourBoard();
        for (const CellList& group : c.groups) plant(cells, group);
        FightLayer* view = openBoard(cells);
        ASSERT_NE(view, nullptr);
        // Guards the set-up: the engine must count each planted group at exactly its size, or the
        // choice checked below would prove nothing.
        for (const CellList& group : c.groups) {
            auto [r, col] = group.front();
            ASSERT_EQ(
                view->getGameEngine().findSameStarNum(view->getGameEngine().getStarData(r, col)),
                static_cast<int>(group.size()));
        }
        view->getGameEngine().findSameStarNum(nullptr);

        EXPECT_TRUE(view->isGuiding());
        EXPECT_FALSE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isNeedGuide));
        EXPECT_EQ(sorted(view->getGuideCells()), sorted(c.chosen));
        zen::Node* shade = clipping(view);
        ASSERT_NE(shade, nullptr);
        EXPECT_TRUE(dynamic_cast<zen::ClippingNode*>(shade)->isInverted());
        EXPECT_EQ(shade->getLocalZOrder(), FightLayer::kGuideClippingZOrder);
        EXPECT_TRUE(view->guideNode->isVisible());
        EXPECT_EQ(view->guideNode->getLocalZOrder(), FightLayer::kGuideZOrder);
        // Empties the stack so that the next case's screen opens alone.
        stack()->clearView();
        frames(2);
    }
}

// Rightmost is settled before lowest: column 6 holds (3,6) and (4,6), so the hand goes to (3,6)
// although (2,5) lies lower.
TEST_F(GuideTest, TheHandPointsAtTheRightmostLowestStarAndOnlyTheGroupTakesATap) {
    Cells cells = threeColourBoard();
    const CellList group = {{2, 5}, {3, 5}, {3, 6}, {4, 6}};
    plant(cells, group);
    plant(cells, {{7, 1}, {7, 2}});  // a group out of the guide's rows
    FightLayer* view = openBoard(cells);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(sorted(view->getGuideCells()), sorted(group));
    EXPECT_EQ(view->getActionByTag(FightLayer::kHintTag), nullptr);

    auto* finger = dynamic_cast<zen::Sprite*>(view->getNodeByName("Guide_finger"));
    ASSERT_NE(finger, nullptr);
    // Both points are taken to world space, as the finger's parent need not share the board's
    // coordinates.
    const zen::Vec2 pointed =
        view->getRootNode()->convertToWorldSpace(view->getBoardOrigin() + Star::cellPosition(3, 6));
    EXPECT_EQ(finger->getParent()->convertToWorldSpace(finger->getPosition()), pointed);
    EXPECT_GT(finger->getNumberOfRunningActions(), 0u);
    auto* touch = dynamic_cast<zen::Text*>(view->getNodeByName("Guide_touch"));
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->getString(), "Tap to continue");
    // One full pulse, wherever in it the screen is by now: down to its floor and back up.
    int lowest = 255;
    // Sampled every frame because the phase of the pulse is unknown here; the tolerance of 3 below
    // allows for frames that just miss the floor.
    for (int i = 0; i < 2 * 60; ++i) {
        frames(1);
        lowest = std::min(lowest, static_cast<int>(touch->getOpacity()));
    }
    EXPECT_NEAR(lowest, FightLayer::kGuidePulseOpacity, 3);

    // Everything but the group is ignored: another group, a lone star, off the board, buttons.
    const std::vector<int> before = boardCells(view);
    // This is a real pair, so it would pop and score if the guide let the tap through.
    tapCell(view, 7, 1);
    tapCell(view, 9, 9);
    tapAt(worldOfCell(view, -2, 4));
    for (const char* button : {"Button_Pause", "BuyGems", "Button_Item_1", "Button_Item_3"})
        EXPECT_TRUE(zen::testing::tapNode(button)) << button;
    frames(2);
    EXPECT_EQ(stack()->getTagStack().size(), 1u);
    EXPECT_FALSE(view->isUsingItem());
    EXPECT_TRUE(view->isGuiding());
    EXPECT_EQ(boardCells(view), before);
    EXPECT_EQ(view->getGameLogic().score(), 0);

    // Not the star the hand points at, which shows that the rest of the group takes the tap too.
    // The four stars give 80, and the pair tapped at the end adds 20 to make 100.
    tapCell(view, 4, 6);
    EXPECT_FALSE(view->isGuiding());
    EXPECT_EQ(clipping(view), nullptr);
    EXPECT_EQ(view->getRootNode()->getChildByName("Guide"), nullptr);
    EXPECT_EQ(view->getGameLogic().score(), 80);
    EXPECT_EQ(soundsNamed("PopSelect.mp3").size(), 1u);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view->getGameEngine().starCount(), 96);
    tapCell(view, 7, 1);  // play goes on as usual
    EXPECT_EQ(view->getGameLogic().score(), 100);
}

// The pair is in the middle columns, yet row 0 keeps it out. The flag is cleared all the same, so
// a guide that found nothing is not kept for a later board.
TEST_F(GuideTest, WithNoGroupToShowTheGuideEndsAndTheBoardPlays) {
    Cells cells = threeColourBoard();
    plant(cells, {{0, 3}, {0, 4}});  // the only group lies below the guide's rows
    FightLayer* view = openBoard(cells);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isGuiding());
    EXPECT_FALSE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isNeedGuide));
    EXPECT_EQ(clipping(view), nullptr);
    EXPECT_EQ(view->getRootNode()->getChildByName("Guide"), nullptr);
    tapCell(view, 0, 3);
    EXPECT_EQ(view->getGameLogic().score(), 20);
}

// The guide claims the screen and clears its flag on opening, while the shade appears only once
// the board has settled. A screen that closes early has therefore used the guide up already.
TEST_F(GuideTest, OnAFreshInstallTheGuideAppearsAfterTheDropInAndNeverAgain) {
    FightLayer* view = openScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isGuiding());
    EXPECT_FALSE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isNeedGuide));
    EXPECT_EQ(clipping(view), nullptr);  // not during the banner and the drop-in
    ASSERT_TRUE(settle(view));
    ASSERT_TRUE(view->isGuiding());
    ASSERT_NE(clipping(view), nullptr);
    EXPECT_FALSE(view->getGuideCells().empty());
    EXPECT_EQ(dynamic_cast<zen::Text*>(view->getNodeByName("Guide_tip"))->getString(),
              "Tap two or more touching stars of the same color to pop them!");
    view->saveAndExit();
    frames(2);

    FightLayer* again = openScreen();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isGuiding());
    EXPECT_EQ(clipping(again), nullptr);
}

}  // namespace
