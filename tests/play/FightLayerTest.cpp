// The play screen on a stepped Director: dealing and restoring, taps in both modes, the removal
// chain with its score label, progress, and the run kept in the save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FightTestEnv.h"
#include "cashout/PPCashView.h"
#include "data/SettingAccess.h"
#include "engine/events/KeyCode.h"
#include "engine/testing/NodeFinder.h"
#include "rewards/ChestView.h"
#include "rewards/OpenRewardView.h"
#include "play/CheckGameEndTipView.h"
#include "play/GameOverLayer.h"
#include "play/PauseLayer.h"
#include "support/AsideFiles.h"

namespace {

// Drives the play screen with touches, stepped frames and save files, then reads the engine, the
// score logic and the nodes to see what came of it. A typical test writes a run, opens the screen
// through openPlanted, openResumed or openScreen, and taps cells. Order matters: the save has to
// be on disk before the screen opens, and a tap that removes a group locks the board until settle
// has stepped the clock through the chain. A group of n stars is expected to score 5 * n * n,
// hence the 20, 45 and 180 in the tests.
class FightLayerTest : public FightTest {
protected:
    // A quiet board with three groups planted: a pair at the bottom left, a row of three in the
    // middle, and a lone star in the top right corner.
    static Cells plantedBoard() {
        // The quiet board gives a cell the colour (row + 2 * col) % 5, so (5, 5) is 15 % 5 = 0,
        // while (5, 4) is 3 and (5, 6) is 2 until they are overwritten. No other neighbour of the
        // changed cells has colour 0, so the groups stay at exactly two and three stars.
        Cells cells = quietBoard();
        cells[cell(0, 1)] = 0;  // joins (0, 0), also colour 0
        cells[cell(5, 4)] = 0;
        cells[cell(5, 6)] = 0;  // (5, 5) is colour 0 already
        return cells;
    }

    // The planted run, restored: the board takes taps at once.
    FightLayer* openPlanted(bool twoTap, int level = 1, int score = 0) {
        // The tap mode and the save are both set before the screen is created, so the screen
        // starts with them. The mode is written on every call, which lets a loop switch it between
        // screens.
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isTouchCheck, twoTap);
        saveRun(plantedBoard(), level, score);
        FightLayer* view = openResumed();
        if (view) {
            // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
            // returns void. A null view is passed on to the caller, so tests check the result with
            // ASSERT_NE before using it.
            EXPECT_FALSE(view->isTouchLocked());
        }
        return view;
    }

    static bool tap(const std::string& name) { return zen::testing::tapNode(name); }

    // Counts what the engine itself holds as selected, so it can be compared with isPreSelected,
    // which is the screen's own view of the same choice.
    static int selectedCount(FightLayer* view) {
        std::vector<StarData*> selected;
        view->getGameEngine().getSelectedStars(&selected);
        return static_cast<int>(selected.size());
    }
};

TEST_F(FightLayerTest, ThePlantedBoardHasExactlyItsThreeGroups) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    GameEngine& engine = view->getGameEngine();
    // Checks the fixture rather than the screen: other tests count on these sizes for their
    // scores, so a change to quietBoard or plantedBoard should fail here first.
    EXPECT_EQ(engine.findSameStarNum(engine.getStarData(0, 0)), 2);
    EXPECT_EQ(engine.findSameStarNum(engine.getStarData(5, 5)), 3);
    EXPECT_EQ(engine.findSameStarNum(engine.getStarData(9, 9)), 1);
    // Clearing before and after the largest-group query keeps a selection left by one search from
    // reaching the next one.
    engine.clearSelected();
    EXPECT_EQ(engine.largestGroupSize(), 3);
    engine.clearSelected();
}

TEST_F(FightLayerTest, AFreshRunDealsABoardUnderTheBannerAndSavesItAsDealt) {
    // Opened with openScreen and not openResumed: without a saved run there is no resume question,
    // and openResumed would fail looking for its "Button_yes".
    FightLayer* view = openScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getGameLogic().level(), 1);
    EXPECT_EQ(view->getGameLogic().score(), 0);
    EXPECT_EQ(starNodes(view), 100);
    EXPECT_EQ(view->levelText->getString(), "Level 1");
    EXPECT_EQ(view->progressText->getString(), "0/" + std::to_string(GameLogic::getLvPassSocre(1)));
    EXPECT_FALSE(view->comboNode->isVisible());

    // Read back before the clock moves on to the landing, so this shows that the deal is saved at
    // once. A player who leaves during the banner gets the same board again.
    LevelData saved;
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(saved));
    EXPECT_EQ(std::vector<int>(saved.cells.begin(), saved.cells.end()), boardCells(view));
    EXPECT_EQ(saved.level, 1);

    // The banner and the drop-in keep the board from taps until the stars have landed.
    EXPECT_TRUE(view->isTouchLocked());
    EXPECT_FALSE(view->blockNode->isVisible());
    // The tap goes to a real cell while the lock is on. Comparing the whole board afterwards
    // catches a removal anywhere, not just at the tapped cell.
    const std::vector<int> before = boardCells(view);
    tapCell(view, 0, 0);
    EXPECT_EQ(boardCells(view), before);
    ASSERT_TRUE(settle(view));
    EXPECT_TRUE(view->blockNode->isVisible());
    EXPECT_EQ(soundsNamed("landing.mp3").size(), 10u);
    // Every star is back on its own cell after the fall from above.
    for (const auto& child : view->blockNode->getChildren()) {
        // The block node may hold children that are not stars, or stars without data, so both are
        // skipped before the row and column are read.
        auto* star = dynamic_cast<Star*>(child.get());
        if (!star || !star->getStarData()) continue;
        EXPECT_EQ(star->getPosition(),
                  Star::cellPosition(star->getStarData()->row, star->getStarData()->col));
    }
    // A layout node that is transparent in play stays so after the fade-in.
    EXPECT_EQ(view->effectLight->getOpacity(), 0);
    EXPECT_EQ(view->pauseButton->getOpacity(), 255);
}

TEST_F(FightLayerTest, TheHintComesFiveSecondsAfterTheDropInEndsAndEveryFiveAfterThat) {
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isNeedGuide, false);
    FightLayer* view = openScreen();
    ASSERT_NE(view, nullptr);
    const GameEngine& engine = view->getGameEngine();
    // Banner and drop-in: the board is locked and nothing hints.
    double waited = 0;
    while (view->isTouchLocked() && waited < 10) {
        EXPECT_FALSE(engine.isHinting());
        advance(kFrame);
        waited += kFrame;
    }
    ASSERT_FALSE(view->isTouchLocked()) << "the drop-in ended";
    ASSERT_GT(waited, 1.0);

    struct Step {
        double after;
        bool hinting;
    };
    // From the end of the drop-in: shown from 5 s to 10 s, again from 15 s.
    const Step steps[] = {{4.9, false}, {0.2, true}, {4.7, true}, {0.2, false}, {4.8, false},
                          {0.2, true}};
    double at = 0;
    for (const Step& step : steps) {
        advance(step.after);
        at += step.after;
        EXPECT_EQ(engine.isHinting(), step.hinting) << at << " s after the drop-in";
    }
}

TEST_F(FightLayerTest, OneTapRemovesAGroupAtOnceAndTheBoardGoesOn) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 1);
    EXPECT_TRUE(view->isTouchLocked());
    // Score and combo texts are checked before any further frame: the points for two stars, 5 * 2
    // * 2 = 20, are booked on the tap itself, and only the removal of the nodes takes time.
    EXPECT_EQ(view->getGameLogic().score(), 20);
    EXPECT_EQ(view->comboNum->getString(), "2");
    EXPECT_EQ(view->ptsNum->getString(), "20");
    EXPECT_TRUE(view->comboNode->isVisible());
    EXPECT_EQ(soundsNamed("PopSelect.mp3").size(), 1u);

    ASSERT_TRUE(settle(view));
    // Nodes and engine stars are counted apart, since they are separate records of one board: a
    // star node left behind would show in the first count only.
    EXPECT_EQ(starNodes(view), 98);
    EXPECT_EQ(view->getGameEngine().starCount(), 98);
    EXPECT_FALSE(view->isPreSelected());
    EXPECT_EQ(view->progressText->getString(),
              "20/" + std::to_string(GameLogic::getLvPassSocre(1)));
    // The columns fell: the bottom row holds what stood on the pair.
    EXPECT_EQ(boardCells(view)[cell(0, 0)], quietBoard()[cell(1, 0)]);
    // The hint action runs again once the chain is over, so a player who stops tapping can be
    // helped on the new board.
    EXPECT_NE(view->getActionByTag(FightLayer::kHintTag), nullptr);
}

TEST_F(FightLayerTest, ALoneStarOrAnEmptyPlaceDoesNothingInEitherMode) {
    // Both modes share one body because the outcome has to be the same: a lone star is no group,
    // so it is neither removed in one-tap mode nor shown as a choice in two-tap mode.
    for (bool twoTap : {false, true}) {
        SCOPED_TRACE(twoTap ? "two taps" : "one tap");
        FightLayer* view = openPlanted(twoTap);
        ASSERT_NE(view, nullptr);
        const std::vector<int> before = boardCells(view);
        tapCell(view, 9, 9);
        tapAt(worldOfCell(view, -2, 3));  // below the board
        EXPECT_FALSE(view->isTouchLocked());
        EXPECT_FALSE(view->isPreSelected());
        EXPECT_EQ(selectedCount(view), 0);
        EXPECT_EQ(view->getGameLogic().score(), 0);
        EXPECT_EQ(boardCells(view), before);
        EXPECT_NE(view->getActionByTag(FightLayer::kHintTag), nullptr);
        // Empties the stack and steps two frames, so the next pass opens its screen without the
        // old one beneath it.
        stack()->clearView();
        frames(2);
    }
}

TEST_F(FightLayerTest, TwoTapsShowTheGroupMoveTheChoiceAndRemoveOnTheSecondTap) {
    FightLayer* view = openPlanted(true);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isTwoTapMode());

    // The first tap only previews: three stars would give 5 * 3 * 3 = 45, which the points text
    // shows while the score stays 0.
    tapCell(view, 5, 5);
    EXPECT_TRUE(view->isPreSelected());
    EXPECT_EQ(selectedCount(view), 3);
    EXPECT_EQ(view->comboNum->getString(), "3");
    EXPECT_EQ(view->ptsNum->getString(), "45");
    EXPECT_TRUE(view->ptsNode->isVisible());
    EXPECT_EQ(view->getGameLogic().score(), 0);
    EXPECT_EQ(view->getActionByTag(FightLayer::kHintTag), nullptr);  // a shown group stops the hint

    tapCell(view, 0, 0);  // another group takes the choice
    EXPECT_EQ(selectedCount(view), 2);
    // Checks the flags on both groups, since a count of 2 alone would not tell which stars hold
    // the choice now.
    EXPECT_TRUE(view->getGameEngine().getStarData(0, 1)->isSelected);
    EXPECT_FALSE(view->getGameEngine().getStarData(5, 5)->isSelected);

    tapAt(worldOfCell(view, 4, 11));  // right of the board
    EXPECT_FALSE(view->isPreSelected());
    EXPECT_EQ(selectedCount(view), 0);

    // The tap beside the board dropped the choice, so the group must be shown again before a tap
    // can remove it. The removing tap lands on a different star than the first, so membership of
    // the group counts and not the same cell.
    tapCell(view, 0, 0);
    tapCell(view, 0, 1);  // the shown group, by another of its stars
    EXPECT_EQ(view->getGameLogic().score(), 20);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(starNodes(view), 98);
}

TEST_F(FightLayerTest, TheScoreLabelCountsUpOverTheTappedStarAndLeaves) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    tapCell(view, 5, 4);
    // Held weakly because the label leaves the screen by itself during the loop below: a plain
    // pointer would dangle, and a strong one would keep it alive and defeat the last check.
    zen::WeakPtr<zen::Label> label(view->getScoreLabel());
    ASSERT_NE(label.get(), nullptr);
    EXPECT_EQ(label->getPosition(), view->getBoardOrigin() + Star::cellPosition(5, 4));
    EXPECT_EQ(label->getLocalZOrder(), FightLayer::kScoreLabelZOrder);

    std::vector<std::string> shown;
    // Records each new text once, skipping empty ones and repeats over several frames. The limit
    // of 240 frames ends the loop even if the label never goes.
    for (int i = 0; i < 240 && label.get(); ++i) {
        // This reference points into the label, so it is used only before advance, which may
        // destroy the label.
        const std::string& now = label->getString();
        if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
        advance(kFrame);
    }
    // The values are the scores of one, two and three stars: 5 * 1, 5 * 4 and 5 * 9. The label
    // thus ends on the points of the whole group.
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "20", "45"}));
    EXPECT_EQ(label.get(), nullptr);  // gone once the last value has shrunk away
}

TEST_F(FightLayerTest, ProgressStartsFromThePreviousTargetAndStaysFull) {
    const int t1 = GameLogic::getLvPassSocre(1);
    const int t2 = GameLogic::getLvPassSocre(2);
    const int t3 = GameLogic::getLvPassSocre(3);
    struct Case {
        int level, score;
        float percent;
        bool light;
    };
    // The bar covers the span between the previous target and the current one, so a level 2 run
    // with exactly t1 points stands at 0 and one halfway to t2 at 50. Points beyond the target, as
    // in the last case, are held at 100. At 0 the light is hidden.
    const std::vector<Case> cases = {
        {1, t1 / 4, 25, true},    {1, 0, 0, false},
        {2, t1, 0, false},        {2, t1 + (t2 - t1) / 2, 50, true},
        {3, t3 + 500, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.score));
        saveRun(quietBoard(), c.level, c.score);
        // The resume question is left unanswered here, as the progress display is already filled
        // in behind it and no taps are needed.
        FightLayer* view = openScreen();
        ASSERT_NE(view, nullptr);
        // The tolerance covers the whole-number divisions in the cases: t1 / 4 and (t2 - t1) / 2
        // may drop a remainder, so the percentage can fall just short of 25 or 50.
        EXPECT_NEAR(view->progressBar->getPercent(), c.percent, 0.05);
        EXPECT_EQ(view->progressLight->isVisible(), c.light);
        EXPECT_NEAR(view->progressLight->getPositionX(),
                    view->progressBar->getContentSize().width * c.percent / 100, 0.5);
        EXPECT_EQ(
            view->progressText->getString(),
            std::to_string(c.score) + "/" + std::to_string(GameLogic::getLvPassSocre(c.level)));
        const bool passed = c.score >= GameLogic::getLvPassSocre(c.level);
        EXPECT_EQ(view->isPassShown(), passed);
        // Gives the badge time to fade in. The completion sound must still be absent, because the
        // target was passed before this screen opened and only the moment of passing is
        // celebrated.
        advance(1.5);
        EXPECT_EQ(view->effectSprite->getOpacity() > 0, passed);  // the passed badge
        EXPECT_TRUE(soundsNamed("completion.mp3").empty());
        stack()->clearView();
        frames(2);
    }
}

TEST_F(FightLayerTest, ARemovalRaisesTheBarInStepsAndPassingPlaysTheEffectOnce) {
    const int t1 = GameLogic::getLvPassSocre(1);
    // Thirty points short lets the two planted groups fall on either side of the target: the pair
    // leaves t1 - 10, and the row of three then brings t1 + 35.
    FightLayer* view = openPlanted(false, 1, t1 - 30);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isPassShown());
    tapCell(view, 0, 0);  // +20: still short
    EXPECT_LT(view->progressBar->getPercent(), 100);
    ASSERT_TRUE(settle(view));
    // The bar is read only after settling, since it climbs in steps with the chain and right after
    // the tap still lags behind the score.
    EXPECT_NEAR(view->progressBar->getPercent(), (t1 - 10) * 100.0f / t1, 0.05);
    EXPECT_TRUE(soundsNamed("completion.mp3").empty());

    tapCell(view, 5, 5);  // +45: passed in mid-board
    EXPECT_TRUE(view->isPassShown());
    EXPECT_EQ(soundsNamed("completion.mp3").size(), 1u);
    EXPECT_NE(view->effectNode->getChildByTag(1), nullptr);
    advance(2.0);
    EXPECT_NEAR(view->progressBar->getPercent(), 100, 0.05);
    EXPECT_GT(view->effectSprite->getOpacity(), 0);  // the badge stays for the board
    // Counted again after two seconds, so that the rest of the chain, which goes on above the
    // target, is shown not to trigger the effect a second time.
    EXPECT_EQ(soundsNamed("completion.mp3").size(), 1u);
}

TEST_F(FightLayerTest, ATapFindsItsCellOnTallAndShortScreens) {
    struct Case {
        float height, stackScale;
    };
    // Each height is tried with the stack root unscaled and scaled by height / 1280, which is 0.75
    // for 960. The tap then has to be converted back through both the root's scale and the
    // layout's own.
    const std::vector<Case> cases = {{1560, 1}, {1560, 1560 / 1280.0f}, {960, 1}, {960, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " x" + std::to_string(c.stackScale));
        // The frame size and the resolution are applied before the screen is created, so that its
        // layout is fitted to the new height.
        director()->setFrameSize({DesignResolution::kWidth, c.height});
        DesignResolution::apply();
        root_->setScale(c.stackScale);
        FightLayer* view = openPlanted(true);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->getRootNode()->getScaleX(), 1.0f);  // the fitting did move the layout

        // Where each star is drawn on the screen is where a finger finds it.
        auto* lone = dynamic_cast<Star*>(view->getGameEngine().getStarData(9, 9)->star);
        auto* pair = dynamic_cast<Star*>(view->getGameEngine().getStarData(0, 1)->star);
        ASSERT_NE(lone, nullptr);
        ASSERT_NE(pair, nullptr);
        // These taps use the drawn centre of the star node, not worldOfCell, which goes through
        // the screen's own origin. A shift between drawing and hit testing would therefore be
        // noticed.
        tapAt(zen::testing::worldCentre(lone));
        EXPECT_FALSE(view->isPreSelected());
        tapAt(zen::testing::worldCentre(pair));
        EXPECT_TRUE(view->isPreSelected());
        EXPECT_TRUE(pair->getStarData()->isSelected);
        EXPECT_EQ(selectedCount(view), 2);
        stack()->clearView();
        frames(2);
    }
}

TEST_F(FightLayerTest, CellsRoundHalvesAwayFromZeroAndTheBoardEdgesHold) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    const zen::Vec2 o = view->getBoardOrigin();
    struct Case {
        float x, y;
        bool inside;
        int row, col;
    };
    const float k = FightLayer::kCellSize;
    // x picks the column and y the row. With x = k - 0.5 and y = 2k - 0.5, x is still within the
    // first cell and y within the second, giving row 1, column 0. The point at 10k would come out
    // as index 10, so it is held at 9, while half a unit further is outside.
    const std::vector<Case> cases = {
        {0, 0, true, 0, 0},  // the corner belongs to the first cell
        {k, k, true, 1, 1},  // a cell line belongs to the cell above it
        {k - 0.5f, 2 * k - 0.5f, true, 1, 0},
        {10 * k, 10 * k, true, 9, 9},  // the far edge stays on the board
        {-0.5f, 30, false, 0, 0},
        {30, 10 * k + 0.5f, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1, which no case expects, makes the check fail if cellAt reports a hit
        // without filling in the indices.
        int row = -1, col = -1;
        EXPECT_EQ(view->cellAt(o + zen::Vec2(c.x, c.y), &row, &col), c.inside) << c.x << "," << c.y;
        // For points outside, the row and column in the table are only fillers and are not
        // compared.
        if (!c.inside) continue;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    }
}

TEST_F(FightLayerTest, LeavingSavesTheBoardAndTheNextScreenRestoresIt) {
    FightLayer* view = openPlanted(false, 3, 1234);
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    ASSERT_TRUE(settle(view));
    // Taken after settling, so that it holds the fallen columns and not a board in the middle of a
    // removal.
    const std::vector<int> played = boardCells(view);
    ASSERT_EQ(view->getGameLogic().score(), 1254);
    view->saveAndExit();
    frames(2);

    FightLayer* again = openResumed();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isTouchLocked());  // a restored board skips the banner
    EXPECT_EQ(boardCells(again), played);
    EXPECT_EQ(again->getGameLogic().level(), 3);
    EXPECT_EQ(again->getGameLogic().score(), 1254);
    // The level start score is taken from the restored total, 1254, and not from the 1234 with
    // which the earlier screen began.
    EXPECT_EQ(again->getLevelStartScore(), 1254);
    EXPECT_EQ(starNodes(again), 98);
    EXPECT_EQ(again->levelText->getString(), "Level 3");
    // The restored stars take taps where they stand.
    tapCell(again, 5, 5);
    // Removing the pair moved only columns 0 and 1, so the row of three in columns 4 to 6 is
    // intact and still brings 45, for 1299 in all.
    EXPECT_EQ(again->getGameLogic().score(), 1254 + 45);
}

TEST_F(FightLayerTest, EachSettledRemovalIsSavedWithItsGemsSoAKillLosesOnlyTheMoveInFlight) {
    Cells cells = plantedBoard();
    cells[cell(0, 1)] += 10;  // the pair at the bottom left carries a coin
    saveRun(cells, 2, 100);
    FightLayer* view = openResumed();
    ASSERT_NE(view, nullptr);
    const std::vector<int> dealt(cells.begin(), cells.end());

    // Killed while the pair pops: the save and the gems both stand before the move.
    tapCell(view, 0, 0);
    frames(8);
    ASSERT_TRUE(view->isTouchLocked());
    ASSERT_LT(starNodes(view), 100) << "the coin star has popped";
    LevelData onDisk;
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(onDisk));
    EXPECT_EQ(std::vector<int>(onDisk.cells.begin(), onDisk.cells.end()), dealt);
    EXPECT_EQ(onDisk.score, 100);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0) << "no gem before its board is saved";

    // Settled: the played board, its score and its gem, together.
    ASSERT_TRUE(settle(view));
    const std::vector<int> played = boardCells(view);
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(onDisk));
    EXPECT_EQ(std::vector<int>(onDisk.cells.begin(), onDisk.cells.end()), played);
    EXPECT_EQ(onDisk.score, 120);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 1);
    EXPECT_EQ(view->gemsText->getString(), "1");

    // A restart finds that board; replaying is impossible, so the coin pays once.
    stack()->clearView();
    FightLayer* again = openResumed();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(boardCells(again), played);
    EXPECT_EQ(again->getGameLogic().score(), 120);
}

TEST_F(FightLayerTest, AMoveWhoseBoardCannotBeSavedPaysWhenASaveFinallyGoesThrough) {
    Cells cells = plantedBoard();
    cells[cell(0, 1)] += 10;
    saveRun(cells, 1, 0);
    FightLayer* view = openResumed();
    ASSERT_NE(view, nullptr);
    // A folder where the save goes: every write of it fails, as on a full disk.
    const std::string path = MYGAMESAPCE::getSaveDataPath();
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    tapCell(view, 0, 0);
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0) << "the gem waits for its board to be on disk";
    EXPECT_TRUE(logged("was not saved"));

    // Once the disk takes it, leaving the program saves the board and pays.
    std::filesystem::remove(path);
    director()->getEventDispatcher().dispatchCustomEvent(PopViewManage::kEventAppLeaving);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 1);
    const std::vector<int> played = boardCells(view);
    LevelData onDisk;
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(onDisk));
    EXPECT_EQ(std::vector<int>(onDisk.cells.begin(), onDisk.cells.end()), played);
    EXPECT_EQ(onDisk.score, 20);

    // Leaving mid-move saves nothing: the board would have holes, the score run ahead.
    tapCell(view, 5, 5);
    frames(3);
    director()->getEventDispatcher().dispatchCustomEvent(PopViewManage::kEventAppLeaving);
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(onDisk));
    EXPECT_EQ(std::vector<int>(onDisk.cells.begin(), onDisk.cells.end()), played);
    EXPECT_EQ(onDisk.score, 20);
}

TEST_F(FightLayerTest, ARestoredBoardWithNoGroupLeftEndsAsSoonAsPlayResumes) {
    saveRun(quietBoard(), 1, 0);
    FightLayer* view = openResumed();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isTouchLocked());
    // Every star goes in the bonus; far below the target, the level fails.
    for (int i = 0; i < 60 * 60 && stack()->getCurViewTypeID() != GameOverLayer::kViewTypeId; ++i)
        advance(kFrame);
    EXPECT_EQ(stack()->getCurViewTypeID(), GameOverLayer::kViewTypeId);
    EXPECT_FALSE(MYGAMESAPCE::isDataExist());
}

TEST_F(FightLayerTest, AnUnusableSaveGivesAFreshRunAndAnEmptyBoardKeepsItsLevel) {
    const std::string path = MYGAMESAPCE::getSaveDataPath();
    {
        SCOPED_TRACE("garbage");
        std::ofstream(path, std::ios::binary) << "not a saved run";
        FightLayer* view = openScreen();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getGameLogic().level(), 1);
        EXPECT_EQ(view->getGameLogic().score(), 0);
        EXPECT_EQ(starNodes(view), 100);
        EXPECT_EQ(zintra::test::asideFiles(path).size(), 1u);  // kept for a look, not lost
        EXPECT_TRUE(view->isTouchLocked());                       // the banner of a new run
        stack()->clearView();
        frames(2);
    }
    {
        SCOPED_TRACE("between boards");
        Cells empty{};
        empty.fill(LevelData::kEmptyCell);
        saveRun(empty, 4, 5000);
        FightLayer* view = openScreen();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getGameLogic().level(), 4);
        EXPECT_EQ(view->getGameLogic().score(), 5000);
        EXPECT_EQ(starNodes(view), 100);
        EXPECT_TRUE(view->isTouchLocked());  // a new board, so its banner
        LevelData saved;
        ASSERT_TRUE(MYGAMESAPCE::readSaveData(saved));
        EXPECT_EQ(std::vector<int>(saved.cells.begin(), saved.cells.end()), boardCells(view));
        EXPECT_EQ(saved.level, 4);
    }
}

TEST_F(FightLayerTest, AGroupOfSixIsPraisedOverTheBoard) {
    Cells cells = quietBoard();
    // Six stars in the bottom row score 5 * 6 * 6 = 180. Colour 4 at (1, 2) is safe from forming a
    // second group, as its other neighbours are 3, 2 and 1.
    for (int col = 0; col < 6; ++col) cells[cell(0, col)] = 0;
    cells[cell(1, 2)] = 4;  // it was colour 0 and would join the row
    saveRun(cells, 1, 0);
    FightLayer* view = openResumed();
    ASSERT_NE(view, nullptr);
    GameEngine& engine = view->getGameEngine();
    ASSERT_EQ(engine.findSameStarNum(engine.getStarData(0, 0)), 6);
    // The size check above works through the engine's selection, so it is cleared to let the tap
    // start from an unselected board.
    engine.clearSelected();

    tapCell(view, 0, 3);
    EXPECT_EQ(view->getGameLogic().score(), 180);
    advance(0.6);  // the last star has popped
    ASSERT_EQ(soundsNamed("good.mp3").size(), 1u);
    // The praise word is expected to be the only child, so front() below is that word. At 180
    // points the pass effect, which uses the same node, has not been started.
    ASSERT_EQ(view->effectNode->getChildren().size(), 1u);
    const zen::Node* word = view->effectNode->getChildren().front().get();
    EXPECT_EQ(word->getAnchorPoint(), zen::Vec2(0.5f, 0));
    advance(2.0);
    EXPECT_TRUE(view->effectNode->getChildren().empty());
}

TEST_F(FightLayerTest, PauseSwitchesTheTapModeAndLeavingSavesTheBoard) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    // Called directly rather than through the button, so the refusal is shown to come from the
    // handler itself while the chain runs.
    view->c_pause();  // a running chain keeps the menu shut
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    ASSERT_TRUE(settle(view));
    const std::vector<int> played = boardCells(view);

    ASSERT_TRUE(tap("Button_Pause"));
    // The pause popup needs these frames to open before its buttons are tapped.
    frames(30);
    ASSERT_EQ(stack()->getCurViewTypeID(), PauseLayer::kViewTypeId);
    EXPECT_EQ(view->getActionByTag(FightLayer::kHintTag), nullptr);
    ASSERT_TRUE(tap("Button_3"));
    // The screen under the popup and the stored setting are both checked: the new mode has to work
    // in this run at once and also be found by later screens.
    EXPECT_TRUE(view->isTwoTapMode());
    EXPECT_TRUE(MYGAMESAPCE::getSettingOptionBool(SettingOption::isTouchCheck));

    ASSERT_TRUE(tap("Button_1"));
    frames(2);
    EXPECT_EQ(stack()->getCurViewTypeID(), 0);  // no home screen in this test: the stack empties
    LevelData saved;
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(saved));
    EXPECT_EQ(std::vector<int>(saved.cells.begin(), saved.cells.end()), played);
    EXPECT_EQ(saved.score, 20);
}

TEST_F(FightLayerTest, BalancesAndBoosterCountsFollowTheirEventsWhileShown) {
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gemsText->getString(), "0");
    // Index 1 belongs to numItem_2, as the texts count from 0 and the settings from 1. While a
    // booster reads "Free" its price text is filled in, but the node around it is hidden.
    EXPECT_EQ(view->itemCountTexts[1]->getString(), "Free");
    const std::vector<std::string> prices = {"10", "15", "10"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(view->itemPriceTexts[k]->getString(), prices[k]);
        EXPECT_FALSE(view->itemPriceTexts[k]->getParent()->isVisible());
    }

    // Changing the balance and the count is one step and telling the screen is another: the texts
    // are compared after the two events have been dispatched.
    MYGAMESAPCE::gemsAdd(50, 0);
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numItem_2, 3);
    zen::EventDispatcher& events = director()->getEventDispatcher();
    events.dispatchCustomEvent(PopViewManage::kEventUpdateGems);
    events.dispatchCustomEvent(PopViewManage::kEventUpdateProps);
    EXPECT_EQ(view->gemsText->getString(), "50");
    EXPECT_EQ(view->ppText->getString(), "0.00");
    EXPECT_EQ(view->itemCountTexts[1]->getString(), "3");
    EXPECT_EQ(view->itemCountTexts[0]->getString(), "Free");

    // Off the screen it hears nothing, and back on it hears them again.
    zen::RefPtr<FightLayer> keep(view);
    stack()->clearView();
    frames(1);
    MYGAMESAPCE::gemsAdd(5, 0);
    events.dispatchCustomEvent(PopViewManage::kEventUpdateGems);
    EXPECT_EQ(view->gemsText->getString(), "50");
    scene_->addChild(view);
    MYGAMESAPCE::gemsAdd(5, 0);
    events.dispatchCustomEvent(PopViewManage::kEventUpdateGems);
    // The text is rebuilt from the balance, not raised by the last change: 50 + 5 + 5 = 60
    // includes the gems added while the screen was away.
    EXPECT_EQ(view->gemsText->getString(), "60");
    view->removeFromParent();
}

}  // namespace

namespace {

void pressBack() {
    zen::EventDispatcher& events = zen::Director::getInstance()->getEventDispatcher();
    events.dispatchKey(zen::KeyCode::Back, true);
    events.dispatchKey(zen::KeyCode::Back, false);
}

bool pauseOnStack() {
    zen::Sprite* root = PopViewManage::getInstance()->getPopRootNode();
    for (int tag : PopViewManage::getInstance()->getTagStack())
        if (zen::Node* wrapper = root->getChildByTag(tag);
            wrapper && PopViewManage::viewTypeOf(wrapper->getChildByTag(PopViewManage::kViewTag)) ==
                           PauseLayer::kViewTypeId)
            return true;
    return false;
}

}  // namespace

TEST_F(FightLayerTest, TheBackKeyGoesToTheTopPopupFirstAndPausesOnlyABareBoard) {
    // Each popup as the play screen opens it: on the stack, or over it at the chest's height.
    struct Case {
        const char* name;
        std::function<zen::Node*()> open;
        bool hasCloseButton;
    };
    auto pushed = [](zen::Node* popup) {
        PopViewManage::getInstance()->pushView(popup);
        return popup;
    };
    auto overStack = [](zen::Node* popup) {
        PopViewManage::getInstance()->getPopRootNode()->addChild(popup, ChestView::kZOrder);
        return popup;
    };
    const Case cases[] = {
        {"PP cash popup", [&] { return pushed(PPCashView::create()); }, true},
        {"out-of-reach tip", [&] { return overStack(CheckGameEndTipView::create()); }, true},
        {"coin reward popup",
         [&] {
             OpenRewardView* reward = OpenRewardView::create();
             reward->setRewardMode(RewardMode::Gems, 30, false);
             reward->setShowCloseBtn(0);
             return pushed(reward);
         },
         false},
        {"chest", [&] { return overStack(ChestView::create()); }, false},
        {"game-over popup", [&] { return pushed(GameOverLayer::create()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack()->clearView();
        FightLayer* view = openPlanted(false);
        ASSERT_NE(view, nullptr);
        zen::WeakPtr<zen::Node> popup(c.open());
        ASSERT_NE(popup.get(), nullptr);
        advance(0.5);  // popped in
        pressBack();
        frames(2);
        EXPECT_EQ(popup.get() != nullptr && popup->isRunning(), !c.hasCloseButton);
        EXPECT_FALSE(pauseOnStack()) << "the popup took the key";
        if (zen::Node* left = popup.get()) left->removeFromParent();
    }

    // Over the bare board the key pauses, and on the pause menu it continues play.
    stack()->clearView();
    FightLayer* view = openPlanted(false);
    ASSERT_NE(view, nullptr);
    pressBack();
    frames(30);
    EXPECT_EQ(stack()->getCurViewTypeID(), PauseLayer::kViewTypeId);
    pressBack();
    frames(2);
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
}
