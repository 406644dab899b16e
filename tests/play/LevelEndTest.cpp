// The end of a board on the play screen: the bonus fly-in, a pass through the chest and reward
// popups to the next level, a failure with its continue or give-up, and the achievement reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FightTestEnv.h"
#include "cashout/PPCashView.h"
#include "data/Economy.h"
#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "dialogs/ExitRateLayer.h"
#include "rewards/OpenRewardView.h"
#include "cashout/ShopView.h"
#include "rewards/TaskView.h"
#include "platform/SceneEventLog.h"
#include "play/GameOverLayer.h"
#include "play/LevelLayer.h"

namespace {

using Lines = std::vector<std::string>;

// Plays prepared boards on the real play screen up to the end of a level and checks what follows:
// score, save file, popups, ads and logs. A test builds its cells, and play() writes them as a
// saved run, restores it and returns a screen that takes taps. A tap on a group then sets off the
// animations, and the tests step the clock until a popup appears or the touch lock lifts before
// they look further. Settings such as the rating flag and the PP switch decide which popups come,
// so tests set them before the tap that depends on them.
class LevelEndTest : public FightHostTest {
protected:
    void TearDown() override {
        // The PP switch outlives the play screen, so a test that turned it on must not leave it on
        // for the next one.
        MYGAMESAPCE::setIsTurnPP(false);
        FightHostTest::TearDown();
    }

    static Cells emptyBoard() {
        Cells cells{};
        // A zeroed cell is a star of colour 0, so an empty board has to be filled with the empty
        // marker explicitly.
        cells.fill(LevelData::kEmptyCell);
        return cells;
    }
    // Two stars of colour 0 in the bottom left corner, the first a chest star when asked: the
    // pair clears the board.
    static Cells lastPair(bool chest) {
        Cells cells = emptyBoard();
        // The value 20 still counts as colour 0, so the chest star and the plain star beside it
        // form one group.
        cells[cell(0, 0)] = chest ? 20 : 0;
        cells[cell(0, 1)] = 0;
        return cells;
    }
    // The pair, then two lone stars that pop for the bonus: 20 + 2325 points in all.
    static Cells pairAndTwoLoners() {
        Cells cells = lastPair(false);
        // Colours 1 and 2 occur once each, so no group is left after the pair has gone and the
        // board ends with two stars on it.
        cells[cell(0, 2)] = 1;
        cells[cell(0, 3)] = 2;
        return cells;
    }
    // The pair gives 20 and the two leftover stars bring the full bonus of 2500 down to 2325,
    // which makes 2345.
    static constexpr int kPairAndLonersScore = 20 + 2500 - 50 - 125;
    // Full rows of alternating colours, each one group of ten; `rows` of them from the bottom.
    static Cells stripes(int rows) {
        // Rows next to each other differ in colour, so no group spans two rows. When the bottom
        // row is removed, the one above falls into its place as another full row, so a test can
        // tap cell (0, 0) again and again and hit a group of ten each time.
        Cells cells = emptyBoard();
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < 10; ++col) cells[cell(row, col)] = row % 2;
        return cells;
    }

    // The run restored with its question answered "yes", in one-tap mode.
    FightLayer* play(const Cells& cells, int level = 1, int score = 0) {
        // The mode and the save must be in place before the screen opens, since opening it
        // restores the run. With one-tap mode a single tapCell() removes a group, with no second
        // tap to confirm it.
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isTouchCheck, false);
        saveRun(cells, level, score);
        FightLayer* view = openResumed();
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
        }
        return view;
    }

    // Collects a gem reward the way a player does once its collect button has come; true once
    // the popup has handed back.
    bool collect(OpenRewardView* popup) {
        // The popup goes away by itself after the collect, so only a weak pointer can tell that it
        // has gone; the raw one would dangle.
        zen::WeakPtr<OpenRewardView> weak(popup);
        advance(OpenRewardView::kCollectButtonDelay + 0.3);
        if (!zen::testing::tapNode("Button_collect")) return false;
        return runUntil([&] { return weak.get() == nullptr; }, OpenRewardView::kGemsDoneDelay + 1);
    }

    // Goes up by one with each reward popup that the tests let through, so they use it to tell a
    // new popup from none.
    static int rewardShowDay() {
        return MYGAMESAPCE::getSettingOptionInt(SettingOption::rewardShowDay);
    }
    // Looks only at the screen's direct children. Null means that no level banner is showing,
    // which is what a continue is expected to give.
    static LevelLayer* bannerOf(FightLayer* view) {
        for (const auto& child : view->getChildren())
            if (auto* banner = dynamic_cast<LevelLayer*>(child.get())) return banner;
        return nullptr;
    }
    // Reads the file anew at each call, so a test can compare the save before and after a step. A
    // missing save fails the test and leaves default data.
    static LevelData saved() {
        LevelData data;
        EXPECT_TRUE(MYGAMESAPCE::readSaveData(data));
        return data;
    }
};

TEST_F(LevelEndTest, APassWithTheChestStarGoesChestRewardThenTheNextLevel) {
    // Marked as rated, so that no rating dialog covers the play screen after the coins are
    // collected.
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, true);
    FightLayer* view = play(lastPair(true));
    ASSERT_NE(view, nullptr);
    // The level changes after a delay, so the test checks through this pointer that the screen is
    // still there before it reads the new level.
    zen::WeakPtr<FightLayer> weakView(view);
    tapCell(view, 0, 0);

    // The chest comes first, alone: the level reward waits for it.
    ASSERT_TRUE(runUntil([&] { return chestOnRoot() != nullptr; }, 3.0));
    EXPECT_EQ(view->getGameLogic().score(), 20 + 2500);
    EXPECT_EQ(MYGAMESAPCE::getMaxSocre(), 2520);
    EXPECT_EQ(topView<OpenRewardView>(), nullptr);
    // Still zero: the reward popup must be neither shown nor counted while the chest is open.
    EXPECT_EQ(rewardShowDay(), 0);
    // The pending chest is used up once it is shown, so it cannot open a second time for the same
    // star.
    EXPECT_FALSE(view->hasChestReward());
    EXPECT_TRUE(view->isTouchLocked());
    EXPECT_NE(std::find(umengLines().begin(), umengLines().end(), R"(finishLevel ["1"])"),
              umengLines().end());

    // The give-up text comes after a delay, so a tap before that would find nothing.
    advance(ChestView::kGiveUpDelay + 0.1);
    ASSERT_TRUE(zen::testing::tapNode("Text_giveup"));
    frames(2);
    EXPECT_EQ(chestOnRoot(), nullptr);
    OpenRewardView* reward = topView<OpenRewardView>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(rewardShowDay(), 1);
    EXPECT_EQ(hostCallCount("eventLog CheckpointsVictory|levelNum|1||"), 1);

    ASSERT_TRUE(collect(reward));
    EXPECT_EQ(MYGAMESAPCE::getGems(), FightLayer::kCoinReward);
    // The next level waits half a second after the popup has gone.
    advance(FightLayer::kNextLevelDelay - 0.1);
    EXPECT_EQ(view->getGameLogic().level(), 1);
    advance(0.2);
    ASSERT_TRUE(weakView.get());
    EXPECT_EQ(view->getGameLogic().level(), 2);
    EXPECT_EQ(view->getGameLogic().score(), 2520);
    EXPECT_EQ(view->levelText->getString(), "Level 2");
    EXPECT_NE(bannerOf(view), nullptr);
    // The new board is already dealt, but it takes no taps while the banner is running.
    EXPECT_TRUE(view->isTouchLocked());
    EXPECT_EQ(starNodes(view), 100);
    EXPECT_EQ(MYGAMESAPCE::getSettingOptionInt(SettingOption::hightContinueLevel), 2);
    // The new board is saved as soon as it is dealt, so leaving now would bring back the same
    // stars and the carried score of 2520.
    const LevelData next = saved();
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(next.score, 2520);
    EXPECT_EQ(std::vector<int>(next.cells.begin(), next.cells.end()), boardCells(view));
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
}

TEST_F(LevelEndTest, TheBonusFliesToTheBarAndEndsTheBoardOnce) {
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, true);
    FightLayer* view = play(lastPair(false));
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    ASSERT_TRUE(runUntil([&] { return view->overAddText->isVisible(); }, 2.0));

    // At once: the bonus is in the score, the bar shows it and the level-complete effect plays.
    const zen::Size win = director()->getWinSize();
    // The text's position is relative to its parent, so the middle of the window is converted into
    // that parent's space before the two are compared.
    const zen::Vec2 middle =
        view->overAddText->getParent()->convertToNodeSpace({win.width / 2, win.height / 2});
    EXPECT_EQ(view->overAddText->getString(), "2500");
    EXPECT_NEAR(view->overAddText->getPositionX(), middle.x, 0.5);
    EXPECT_NEAR(view->overAddText->getPositionY(), middle.y, 0.5);
    // The bar already counts 20 + 2500 although the bonus text has not started to fly, so the
    // flight is only for show.
    EXPECT_EQ(view->progressText->getString(),
              "2520/" + std::to_string(GameLogic::getLvPassSocre(1)));
    EXPECT_TRUE(view->isPassShown());
    EXPECT_EQ(topView<OpenRewardView>(), nullptr);

    // Covers the two halves of the pulse and the flight, plus 0.05 s so that the last frame has
    // certainly run.
    advance(2 * FightLayer::kBonusPulseTime + FightLayer::kBonusFlyTime + 0.05);
    EXPECT_NEAR(view->overAddText->getScale(), 0, 1e-4);
    const zen::Node* barParent = view->progressBar->getParent();
    // The bar's holder and the text have different parents, so the landing point goes through
    // world space: out of the holder's parent, then into the text's.
    const zen::Vec2 landing = view->overAddText->getParent()->convertToNodeSpace(
        barParent->getParent()->convertToWorldSpace(barParent->getPosition()));
    EXPECT_NEAR(view->overAddText->getPositionX(), landing.x, 0.5);
    EXPECT_NEAR(view->overAddText->getPositionY(), landing.y, 0.5);
    EXPECT_NE(topView<OpenRewardView>(), nullptr);

    // One more second gives a second end of the board time to show itself; the victory must still
    // be logged once and only one popup be open.
    advance(1.0);
    EXPECT_EQ(hostCallCount("eventLog CheckpointsVictory|levelNum|1||"), 1);
    EXPECT_EQ(stack()->getTagStack().size(), 2u);  // the play screen and one reward popup
}

TEST_F(LevelEndTest, AFailureDeletesTheSaveAtOnceAndContinueReplaysTwoHundredHigher) {
    // Level 5 starts from 0 here, and the 2345 points this board yields are too few to pass it.
    FightLayer* view = play(pairAndTwoLoners(), 5, 0);
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    ASSERT_TRUE(runUntil([&] { return topView<GameOverLayer>() != nullptr; }, 6.0));
    GameOverLayer* over = topView<GameOverLayer>();
    EXPECT_EQ(over->scoreText->getString(), std::to_string(kPairAndLonersScore));
    // The save is gone before the player has answered, so closing the game at this popup cannot
    // bring the lost board back.
    EXPECT_FALSE(MYGAMESAPCE::isDataExist());
    EXPECT_EQ(MYGAMESAPCE::getMaxSocre(), 0);  // only giving up stores the best score

    // Counted before the continue, so that the word it adds to the bar can be noticed when it
    // comes and when it leaves.
    const size_t barChildren = view->progressBar->getChildren().size();
    // Lets the popup finish opening before its button is tapped.
    advance(0.4);
    ASSERT_TRUE(zen::testing::tapNode("Button_accept"));
    answerVideo(true);
    EXPECT_EQ(topView<GameOverLayer>(), nullptr);
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    EXPECT_EQ(view->getGameLogic().level(), 5);
    // The level started at 0, so the continue starts at 0 + 200; the 2345 points of the failed try
    // are dropped.
    EXPECT_EQ(view->getGameLogic().score(), FightLayer::kContinueBonus);
    EXPECT_EQ(view->getLevelStartScore(), FightLayer::kContinueBonus);
    // The leftover stars had lowered the bonus to 2325, so the replay has to put it back to the
    // full value.
    EXPECT_EQ(view->getGameLogic().bonusScore(), GameLogic::kFullBonus);
    EXPECT_EQ(starNodes(view), 100);
    EXPECT_EQ(bannerOf(view), nullptr);
    const LevelData again = saved();
    EXPECT_EQ(again.continued, 1);
    EXPECT_EQ(again.level, 5);
    EXPECT_EQ(again.score, FightLayer::kContinueBonus);

    // The resurrection word rides on the bar, then leaves.
    ASSERT_EQ(view->progressBar->getChildren().size(), barChildren + 1);
    const zen::Node* word = view->progressBar->getChildren().back().get();
    // Anchored at its right edge and placed at the bar's full width, the word ends exactly where
    // the bar ends.
    EXPECT_EQ(word->getAnchorPoint(), zen::Vec2(1, 0.5f));
    EXPECT_NEAR(word->getPositionX(), view->progressBar->getContentSize().width, 0.01);

    // Touches are live at once: the first group of the new board is removed.
    EXPECT_FALSE(view->isTouchLocked());
    GameEngine& engine = view->getGameEngine();
    int groupRow = -1, groupCol = -1;
    // The new board is not known in advance, so the test searches it row by row for a group of two
    // or more. Both loops also test groupRow, so the search stops at the first one.
    for (int row = 0; row < 10 && groupRow < 0; ++row)
        for (int col = 0; col < 10 && groupRow < 0; ++col)
            if (engine.findSameStarNum(engine.getStarData(row, col)) > 1) {
                groupRow = row;
                groupCol = col;
            }
    // Drops what the search selected, so that the tap below starts from a board with nothing
    // selected, as a player's would.
    engine.clearSelected();
    ASSERT_GE(groupRow, 0);
    tapCell(view, groupRow, groupCol);
    EXPECT_GT(view->getGameLogic().score(), FightLayer::kContinueBonus);
    advance(1.5);
    EXPECT_EQ(view->progressBar->getChildren().size(), barChildren);

    // The mark stays in later saves of the run, and a second continue adds another 200.
    ASSERT_TRUE(settle(view));
    // Called directly rather than through the popup. The points of the group just removed do not
    // count: the start score of 200 plus 200 gives 400.
    view->reStart();
    EXPECT_EQ(view->getGameLogic().score(), 2 * FightLayer::kContinueBonus);
    view->nextStart();
    const LevelData later = saved();
    // The value stays 1 after two continues and a level change, so it is a mark and not a count.
    EXPECT_EQ(later.continued, 1);
    EXPECT_EQ(later.level, 6);
}

TEST_F(LevelEndTest, GivingUpStoresTheBestScoreAndGoesHomeWithTheInterstitial) {
    stack()->setHomeScreenFactory([] {
        // Static because the node is given only its address, which must stay valid after the
        // factory has returned.
        static int homeType = PopViewManage::kHomeScreenTypeId;
        zen::Node* home = zen::Node::create();
        home->setUserData(&homeType);
        return home;
    });
    FightLayer* view = play(pairAndTwoLoners(), 5, 0);
    ASSERT_NE(view, nullptr);
    zen::WeakPtr<FightLayer> weakView(view);
    tapCell(view, 0, 0);
    ASSERT_TRUE(runUntil([&] { return topView<GameOverLayer>() != nullptr; }, 6.0));
    // The give-up text cannot be tapped before its delay is over.
    advance(GameOverLayer::kGiveUpDelay + 0.1);
    ASSERT_TRUE(zen::testing::tapNode("text_cancel"));
    frames(2);

    // Going home destroys the play screen, so from here on the test reads only the stack, the host
    // and the stored data.
    EXPECT_EQ(weakView.get(), nullptr);
    EXPECT_EQ(stack()->getCurViewTypeID(), PopViewManage::kHomeScreenTypeId);
    EXPECT_EQ(stack()->getTagStack().size(), 1u);
    // The popup sends one of these for a give-up by itself, as its own test shows; the whole way
    // home records two.
    EXPECT_EQ(hostCalls("showAd "), (Lines{"0 levelFailureDisplay", "0 levelFailureDisplay"}));
    EXPECT_EQ(hostCallCount("eventLog CheckpointsFailure|levelNum|5||"), 1);
    // The best score was still 0 while the popup was open in the continue test; giving up is what
    // stores the 2345.
    EXPECT_EQ(MYGAMESAPCE::getMaxSocre(), kPairAndLonersScore);
    EXPECT_EQ(soundsNamed("fail.mp3").size(), 1u);
    EXPECT_FALSE(MYGAMESAPCE::isDataExist());
    const Lines umeng = umengLines();
    EXPECT_NE(std::find(umeng.begin(), umeng.end(), R"(failLevel ["5"])"), umeng.end());
}

TEST_F(LevelEndTest, AGroupOfTenGivesTheAchievementAtMostOnceInTenSecondsFromItsClose) {
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, true);
    FightLayer* view = play(stripes(10));
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    EXPECT_TRUE(view->isTouchLocked());
    EXPECT_EQ(topView<OpenRewardView>(), nullptr);  // not before the board has settled
    ASSERT_TRUE(settle(view));
    frames(2);
    OpenRewardView* reward = topView<OpenRewardView>();
    ASSERT_NE(reward, nullptr);
    // The pending reward is cleared when its popup opens, so the same group cannot earn it twice.
    EXPECT_FALSE(view->hasComboReward());
    EXPECT_EQ(rewardShowDay(), 1);
    EXPECT_EQ(hostCallCount("eventLog OnAchievementCoinShowWin|rewardNum|30.0000000||"), 1);

    ASSERT_TRUE(collect(reward));
    const double closedAt = director()->getTotalTime();
    // The gap is measured from the moment the popup closed, not from the tap or from its opening,
    // so time spent on the popup does not use it up.
    EXPECT_DOUBLE_EQ(view->getLastRewardTime(), closedAt);
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);  // rated: no rate dialog

    // More than ten seconds after the first group, but within ten of the popup's close.
    advance(FightLayer::kComboRewardGap - 1.5 - (director()->getTotalTime() - closedAt));
    tapCell(view, 0, 0);
    ASSERT_TRUE(settle(view));
    frames(2);
    EXPECT_EQ(topView<OpenRewardView>(), nullptr);
    EXPECT_EQ(rewardShowDay(), 1);

    // Together with the time the board took to settle, this takes the clock past the end of the
    // gap, so the third row earns the reward again.
    advance(1.5);
    tapCell(view, 0, 0);
    ASSERT_TRUE(settle(view));
    frames(2);
    EXPECT_NE(topView<OpenRewardView>(), nullptr);
    EXPECT_EQ(rewardShowDay(), 2);
}

TEST_F(LevelEndTest, EachGroupSizeHasItsPraiseAndOnlyTenOrMoreEarnTheAchievement) {
    // A group of n in grid order from the bottom left, an upright pair at the top right so the
    // board goes on whatever falls, and four other colours that form no group at all.
    auto groupOf = [](int n) {
        // Colours run from 1 to 4 and differ by 1 between rows and by 2 between columns (mod 4),
        // so no two neighbours match. Colour 0 is kept for the two groups added below.
        Cells cells{};
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col) cells[cell(row, col)] = (row + 2 * col) % 4 + 1;
        // Counts along the rows, so 11 fills the bottom row and the first cell above it, which
        // still makes one connected group.
        for (int i = 0; i < n; ++i) cells[i] = 0;
        // Both stars stand in the last column and fall by the same amount, so they stay a pair.
        // The largest group, 20, reaches only rows 0 and 1 and never touches them.
        cells[cell(8, 9)] = cells[cell(9, 9)] = 0;
        return cells;
    };
    struct Case {
        int size;
        const char* praise;
        bool achievement;
    };
    // Sizes on both sides of each step: the praise changes at 8, 10 and 12, the achievement starts
    // at 10.
    const Case cases[] = {{6, "good.mp3", false},      {7, "good.mp3", false},
                          {8, "great.mp3", false},     {9, "great.mp3", false},
                          {10, "excellent.mp3", true}, {11, "excellent.mp3", true},
                          {12, "perfect.mp3", true},   {20, "perfect.mp3", true}};
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Removes the screen, and any reward popup still open, that the case before left on the
        // stack.
        stack()->clearView();
        FightLayer* view = play(groupOf(c.size));
        ASSERT_NE(view, nullptr);
        // The history keeps growing over the cases, so only sounds played after this index belong
        // to this tap.
        const size_t from = audio_->effectHistory().size();
        tapCell(view, 0, 0);
        ASSERT_TRUE(settle(view));
        frames(2);
        std::vector<std::string> praises;
        const auto& played = audio_->effectHistory();
        for (size_t i = from; i < played.size(); ++i)
            for (const char* word : {"good.mp3", "great.mp3", "excellent.mp3", "perfect.mp3"})
                if (played[i].path.find(word) != std::string::npos) praises.push_back(word);
        // Comparing the whole list also catches a second praise, not just a wrong one.
        EXPECT_EQ(praises, Lines{c.praise});
        EXPECT_EQ(topView<OpenRewardView>() != nullptr, c.achievement);
    }
}

TEST_F(LevelEndTest, ACoinRewardAsksForARatingOnlyWithPPOffAndTheGameUnrated) {
    struct Case {
        bool ppOn;
        bool rated;
        bool asks;
    };
    // With PP on at its ceiling the draw gives coins too.
    const Case cases[] = {
        {false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ppOn ? "PP on" : "PP off") + (c.rated ? ", rated" : ", unrated"));
        MYGAMESAPCE::setIsTurnPP(c.ppOn);
        // At the ceiling the reward is coins even with PP on, so the switch alone makes the
        // difference between the cases.
        MYGAMESAPCE::setSettingOptionFloat(SettingOption::numPP, MYGAMESAPCE::kPPCeiling);
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, c.rated);
        stack()->clearView();
        FightLayer* view = play(lastPair(false));
        ASSERT_NE(view, nullptr);
        tapCell(view, 0, 0);
        ASSERT_TRUE(runUntil([&] { return topView<OpenRewardView>() != nullptr; }, 4.0));
        // Only a coin reward can lead to the question, so the case would prove nothing if another
        // kind had been drawn.
        ASSERT_EQ(topView<OpenRewardView>()->getRewardMode(), RewardMode::Gems);
        ASSERT_TRUE(collect(topView<OpenRewardView>()));
        // Checked right after the popup has gone, with no further frames: the dialog has to be
        // there at once.
        EXPECT_EQ(topView<ExitRateLayer>() != nullptr, c.asks);
    }
}

TEST_F(LevelEndTest, TheChestOpensAfterTheAchievementWhenOneGroupEarnedBoth) {
    Cells cells = stripes(10);
    // It shares the row's colour, so the row stays one group of ten and a single tap earns both
    // rewards.
    cells[cell(0, 3)] = 20;  // a chest star of colour 0 in the bottom row
    FightLayer* view = play(cells);
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    ASSERT_TRUE(settle(view));
    frames(2);
    OpenRewardView* reward = topView<OpenRewardView>();
    ASSERT_NE(reward, nullptr);
    // Both rewards are due, but the chest is held back while the achievement popup is open.
    EXPECT_EQ(chestOnRoot(), nullptr);

    // Not rated yet, so the popup asks for a rating; the chest goes first and the dialog waits.
    ASSERT_TRUE(collect(reward));
    ChestView* chest = chestOnRoot();
    ASSERT_NE(chest, nullptr);
    // The play screen is still the top view: the chest sits on the stack root and is no entry of
    // the stack.
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    EXPECT_FALSE(view->hasChestReward());

    // Given up, it leaves play as it was.
    advance(ChestView::kGiveUpDelay + 0.1);
    ASSERT_TRUE(zen::testing::tapNode("Text_giveup"));
    frames(2);
    EXPECT_EQ(chestOnRoot(), nullptr);
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    EXPECT_FALSE(view->isTouchLocked());
    // Nine rows are left, so the board goes on and neither reward has moved the level.
    EXPECT_EQ(view->getGameLogic().level(), 1);
}

TEST_F(LevelEndTest, WithoutPPEveryRewardPopupOffersThirtyCoinsToDoubleAndNoWayOut) {
    struct Case {
        const char* name;
        bool ppOn;
        float ppBalance;
    };
    const std::vector<Case> cases = {
        {"PP feature off", false, 0.0f},
        {"PP at its ceiling", true, MYGAMESAPCE::kPPCeiling},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MYGAMESAPCE::setIsTurnPP(c.ppOn);
        MYGAMESAPCE::setSettingOptionFloat(SettingOption::numPP, c.ppBalance);
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, true);
        // The calls are counted per case, so those of the first case must not add to the second.
        host_->calls.clear();
        // Two rows: the first earns the achievement, the second clears the board and passes.
        FightLayer* view = play(stripes(2));
        ASSERT_NE(view, nullptr);
        // The second row is a group of ten too, but as it clears the board the popup expected for
        // it is the pass reward.
        for (const char* scene : {"OnAchievementCoin", "OnScensePassCoin"}) {
            SCOPED_TRACE(scene);
            tapCell(view, 0, 0);
            ASSERT_TRUE(runUntil([&] { return topView<OpenRewardView>() != nullptr; }, 4.0));
            OpenRewardView* reward = topView<OpenRewardView>();
            // Waits until after the time at which a close button would appear; before that, its
            // absence would prove nothing.
            advance(OpenRewardView::kCloseButtonDelay + 0.5);
            EXPECT_EQ(reward->getRewardMode(), RewardMode::Gems);
            EXPECT_FLOAT_EQ(reward->getAmount(), 30.0f);
            EXPECT_TRUE(reward->doubleButton->isVisible());
            EXPECT_FALSE(reward->ppButton->isVisible());
            EXPECT_FALSE(reward->closeButton->isVisible());
            EXPECT_EQ(
                hostCallCount("eventLog " + std::string(scene) + "ShowWin|rewardNum|30.0000000||"),
                1);
            // Doubled by video.
            ASSERT_TRUE(zen::testing::tapNode("Button_double"));
            // The last ad request has to carry the scene of this popup, so the two videos can be
            // told apart.
            EXPECT_EQ(hostCalls("showAd ").back(), "1 " + std::string(scene));
            answerVideo(true);
            zen::WeakPtr<OpenRewardView> weak(reward);
            ASSERT_TRUE(runUntil([&] { return weak.get() == nullptr; }, 4.0));
        }
        // Two popups, each doubled by its video, make four single rewards.
        EXPECT_EQ(MYGAMESAPCE::getGems(), 4 * FightLayer::kCoinReward);
        // Takes the gems back to zero, since the next case expects the same total from its own
        // rewards alone.
        MYGAMESAPCE::gemsReduce(MYGAMESAPCE::getGems());
        stack()->clearView();
        frames(2);
    }
}

TEST_F(LevelEndTest, WithPPOnThePopupMatchesTheRewardItDrew) {
    MYGAMESAPCE::setIsTurnPP(true);
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, false);
    // Every weighted draw has its own seed; enough levels see both kinds.
    bool sawPP = false, sawCoins = false;
    // Stops as soon as both kinds have been seen. Nothing is collected in between, so the popups
    // add nothing to the balance from one attempt to the next.
    for (int attempt = 0; attempt < 12 && !(sawPP && sawCoins); ++attempt) {
        SCOPED_TRACE(attempt);
        host_->calls.clear();
        FightLayer* view = play(lastPair(false));
        ASSERT_NE(view, nullptr);
        tapCell(view, 0, 0);
        ASSERT_TRUE(runUntil([&] { return topView<OpenRewardView>() != nullptr; }, 4.0));
        OpenRewardView* reward = topView<OpenRewardView>();
        // Past this delay the close button shows if it is going to, which the checks on both kinds
        // below rely on.
        advance(OpenRewardView::kCloseButtonDelay + 0.5);
        const bool pp = reward->getRewardMode() == RewardMode::PP;
        (pp ? sawPP : sawCoins) = true;
        if (pp) {
            EXPECT_GE(reward->getAmount(), 0.8f);
            EXPECT_LT(reward->getAmount(), 1.5f);
        } else {
            EXPECT_FLOAT_EQ(reward->getAmount(), 30.0f);
        }
        // Coins offer the doubling and no way out, PP offers its own button and a close button, so
        // each popup must show exactly one of these sets.
        EXPECT_EQ(reward->closeButton->isVisible(), pp);
        EXPECT_EQ(reward->ppButton->isVisible(), pp);
        EXPECT_EQ(reward->doubleButton->isVisible(), !pp);
        const std::string scene = pp ? "OnScensePassPP" : "OnScensePassCoin";
        // The amount is drawn, so the expected text is built from the popup's own value with the
        // log's formatter, as 30 becomes 30.0000000.
        EXPECT_EQ(hostCallCount("eventLog " + scene + "ShowWin|rewardNum|" +
                                SceneEventLog::value(reward->getAmount()) + "||"),
                  1);
        stack()->clearView();
        frames(2);
    }
    // If twelve draws gave only one kind, the other branch was never checked, and the test fails
    // rather than pass half done.
    EXPECT_TRUE(sawPP);
    EXPECT_TRUE(sawCoins);
}

TEST_F(LevelEndTest, ARatingAnswerOpensTheRateDialogAndTheNextLevelStillStartsOnTime) {
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, false);
    FightLayer* view = play(lastPair(false));
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    ASSERT_TRUE(runUntil([&] { return topView<OpenRewardView>() != nullptr; }, 4.0));
    ASSERT_TRUE(collect(topView<OpenRewardView>()));

    EXPECT_NE(topView<ExitRateLayer>(), nullptr);
    // The delay runs from the close of the reward popup. The rating dialog stays unanswered
    // throughout, so the level change cannot be waiting for it.
    advance(FightLayer::kNextLevelDelay - 0.1);
    EXPECT_EQ(view->getGameLogic().level(), 1);
    advance(0.2);
    EXPECT_EQ(view->getGameLogic().level(), 2);
    EXPECT_NE(bannerOf(view), nullptr);
    EXPECT_NE(topView<ExitRateLayer>(), nullptr);  // the banner runs beneath the dialog
}

TEST_F(LevelEndTest, AReplyAfterTheScreenHasGoneDoesNothing) {
    MYGAMESAPCE::setSettingOptionBool(SettingOption::isRated, true);
    FightLayer* view = play(lastPair(false));
    ASSERT_NE(view, nullptr);
    tapCell(view, 0, 0);
    ASSERT_TRUE(runUntil([&] { return topView<OpenRewardView>() != nullptr; }, 4.0));
    ASSERT_TRUE(collect(topView<OpenRewardView>()));
    // The play screen leaves before its half-second delay is up.
    stack()->clearView();
    advance(1.0);
    // The save holds the passed level's way on, as the pass left it; no board was dealt for it.
    LevelData data = saved();
    EXPECT_EQ(data.level, 2);
    // Only the start of the next level deals and saves a board, so here the save names level 2 and
    // has no stars.
    EXPECT_FALSE(data.hasStars());
}

TEST_F(LevelEndTest, TheTaskCashAndShopButtonsOpenTheirPopupsForTheLevelInPlay) {
    MYGAMESAPCE::setIsTurnPP(true);
    // A full board of stripes, so nothing ends the level while the popups are opened one after
    // another.
    FightLayer* view = play(stripes(10), 3);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->taskRed->isVisible());  // level 3 reaches the first task
    ASSERT_TRUE(zen::testing::tapNode("Button_task"));
    TaskView* task = topView<TaskView>();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->getCurLv(), 3);
    // Closing asks the button again: the ladder moved on meanwhile.
    MYGAMESAPCE::setSettingOptionInt(SettingOption::taskProgressIndex, 1);
    advance(0.4);
    ASSERT_TRUE(zen::testing::tapNode("Button_Close"));
    frames(2);
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    EXPECT_EQ(view->taskNum->getString(), "$3.00");
    // The mark goes out because level 3 does not reach the next task.
    EXPECT_FALSE(view->taskRed->isVisible());

    ASSERT_TRUE(zen::testing::tapNode("Buypp"));
    EXPECT_NE(topView<PPCashView>(), nullptr);
    // The popup is taken off directly, as this test is only about which view the button opens; the
    // play screen must be on top again for the next tap.
    stack()->popView();
    frames(2);

    ASSERT_TRUE(zen::testing::tapNode("BuyGems"));
    EXPECT_NE(topView<ShopView>(), nullptr);
}

}  // namespace
