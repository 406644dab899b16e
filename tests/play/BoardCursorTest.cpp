// Keyboard play on the play screen: the cursor's showing, moving and hiding, and Enter or Space
// tapping its cell through the same road as a finger, in both tap modes and never while locked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightTestEnv.h"
#include "data/SettingAccess.h"
#include "engine/events/KeyCode.h"
#include "engine/testing/NodeFinder.h"
#include "play/BoardCursor.h"

namespace {

using zen::KeyCode;

class BoardCursorTest : public FightTest {
protected:
    // A quiet board with a pair at the bottom left ((0, 0) and (0, 1)) and a row of three at
    // (5, 4)..(5, 6).
    FightLayer* openPlanted(bool twoTap) {
        Cells cells = quietBoard();
        cells[cell(0, 1)] = 0;
        cells[cell(5, 4)] = 0;
        cells[cell(5, 6)] = 0;
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isTouchCheck, twoTap);
        saveRun(cells, 1, 0);
        FightLayer* view = openResumed();
        if (view) {
            EXPECT_FALSE(view->isTouchLocked());
        }
        return view;
    }

    static void press(KeyCode key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            director()->getEventDispatcher().dispatchKey(key, true);
            director()->getEventDispatcher().dispatchKey(key, false);
        }
    }
    // Shows the cursor and walks it to (row, col) from wherever it is.
    static void walkTo(FightLayer* view, int row, int col) {
        if (!view->getBoardCursor().isShown()) press(KeyCode::Up);
        const BoardCursor& c = view->getBoardCursor();
        press(row > c.row() ? KeyCode::Up : KeyCode::Down, std::abs(row - c.row()));
        press(col > c.col() ? KeyCode::Right : KeyCode::Left, std::abs(col - c.col()));
    }
    static int stars(FightLayer* view) {
        int n = 0;
        for (int code : boardCells(view)) n += code != LevelData::kEmptyCell;
        return n;
    }
    static int selectedCount(FightLayer* view) {
        std::vector<StarData*> selected;
        view->getGameEngine().getSelectedStars(&selected);
        return static_cast<int>(selected.size());
    }
    static bool cursorVisible() {
        return zen::testing::findVisibleNodeCentre(BoardCursor::kName).has_value();
    }
};

TEST_F(BoardCursorTest, HiddenUntilTheFirstArrowThenItWalksTheBoardAndStopsAtItsEdges) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    const BoardCursor& cursor = view->getBoardCursor();
    EXPECT_FALSE(cursor.isShown());
    EXPECT_FALSE(cursorVisible());
    press(KeyCode::Enter);  // nothing to act on yet
    EXPECT_EQ(stars(view), 100);

    // The first arrow only shows it, in the middle of the board, over the stars.
    press(KeyCode::Left);
    ASSERT_TRUE(cursor.isShown());
    EXPECT_EQ(cursor.row(), BoardCursor::kStartRow);
    EXPECT_EQ(cursor.col(), BoardCursor::kStartCol);
    zen::Sprite* frame = cursor.frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(cursorVisible());
    EXPECT_EQ(frame->getParent(), view->blockNode);
    EXPECT_GT(frame->getLocalZOrder(), FightLayer::kStarZOrder);
    EXPECT_EQ(frame->getPosition(), Star::cellPosition(4, 4));

    struct Step {
        KeyCode key;
        int times, row, col;
    };
    const std::vector<Step> steps = {
        {KeyCode::Right, 1, 4, 5}, {KeyCode::Up, 2, 6, 5},     {KeyCode::Left, 12, 6, 0},
        {KeyCode::Down, 12, 0, 0}, {KeyCode::Right, 15, 0, 9}, {KeyCode::Up, 15, 9, 9},
    };
    for (const Step& s : steps) {
        press(s.key, s.times);
        EXPECT_EQ(cursor.row(), s.row) << s.times;
        EXPECT_EQ(cursor.col(), s.col) << s.times;
        EXPECT_EQ(frame->getPosition(), Star::cellPosition(s.row, s.col));
    }
}

TEST_F(BoardCursorTest, EnterOrSpaceRemovesTheGroupUnderTheCursorInOneTapMode) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    walkTo(view, 0, 1);
    press(KeyCode::Enter);
    EXPECT_TRUE(view->isTouchLocked()) << "the pair is on its way out";
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(stars(view), 98);
    EXPECT_EQ(view->getGameLogic().score(), GameLogic::getAllSocre(2));
    EXPECT_TRUE(view->getBoardCursor().isShown()) << "a key's own tap leaves the cursor up";

    // A lone star is only a tap on a lone star; the row of three goes with Space.
    walkTo(view, 9, 9);
    press(KeyCode::Space);
    EXPECT_FALSE(view->isTouchLocked());
    EXPECT_EQ(stars(view), 98);
    walkTo(view, 5, 5);
    press(KeyCode::Space);
    EXPECT_EQ(stars(view), 95) << "the last group leaves the board to its end";
}

TEST_F(BoardCursorTest, InTwoTapModeTheFirstEnterShowsTheGroupAndTheSecondRemovesIt) {
    FightLayer* view = openPlanted(true);
    ASSERT_NE(view, nullptr);
    walkTo(view, 5, 4);
    press(KeyCode::Enter);
    EXPECT_TRUE(view->isPreSelected());
    EXPECT_EQ(selectedCount(view), 3);
    EXPECT_EQ(stars(view), 100);

    // Another group moves the choice; back on the shown group, Enter removes it.
    walkTo(view, 0, 0);
    press(KeyCode::Enter);
    EXPECT_EQ(selectedCount(view), 2);
    press(KeyCode::Enter);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(stars(view), 98);
}

TEST_F(BoardCursorTest, AFingerHidesTheCursorAndTheNextArrowStartsWhereItTouched) {
    FightLayer* view = openPlanted(true);
    ASSERT_NE(view, nullptr);
    walkTo(view, 2, 2);
    ASSERT_TRUE(cursorVisible());
    tapCell(view, 7, 8);
    EXPECT_FALSE(view->getBoardCursor().isShown());
    EXPECT_FALSE(cursorVisible());
    press(KeyCode::Enter);  // hidden: no tap of its own
    EXPECT_FALSE(view->isPreSelected());

    press(KeyCode::Down);
    EXPECT_TRUE(cursorVisible());
    EXPECT_EQ(view->getBoardCursor().row(), 7);
    EXPECT_EQ(view->getBoardCursor().col(), 8);

    // A finger off the board hides it too; the cursor then comes back where it was left.
    tapAt(zen::Vec2(5, 5));
    EXPECT_FALSE(cursorVisible());
    press(KeyCode::Up);
    EXPECT_EQ(view->getBoardCursor().row(), 7);
    EXPECT_EQ(view->getBoardCursor().col(), 8);
}

TEST_F(BoardCursorTest, KeysDoNothingWhileTheBoardIsLockedOrAPopupIsOverIt) {
    // Under the level banner of a fresh run.
    FightLayer* fresh = openScreen();
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->isTouchLocked());
    press(KeyCode::Up);
    EXPECT_FALSE(fresh->getBoardCursor().isShown());
    stack()->clearView();
    frames(2);

    // During a removal chain.
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    walkTo(view, 5, 5);
    press(KeyCode::Enter);
    ASSERT_TRUE(view->isTouchLocked());
    press(KeyCode::Left, 3);
    EXPECT_EQ(view->getBoardCursor().col(), 5);
    press(KeyCode::Enter);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(stars(view), 97) << "one removal only";

    // Under the pause menu, which the back key still opens.
    press(KeyCode::Back);
    frames(30);
    ASSERT_NE(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    walkTo(view, 0, 0);
    EXPECT_EQ(view->getBoardCursor().row(), 5);
    press(KeyCode::Enter);
    frames(2);
    EXPECT_EQ(stars(view), 97);
}

}  // namespace
