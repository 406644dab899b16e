// The question a restored run opens with: "yes" plays on, "no" and a watched video start over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightTestEnv.h"
#include "data/SaveFile.h"
#include "dialogs/TipsView.h"
#include "play/LevelLayer.h"

namespace {

using Lines = std::vector<std::string>;

class ResumeTest : public FightHostTest {
protected:
    static constexpr int kLevel = 3;
    static constexpr int kScore = 1234;

    // A quiet board with one pair at the bottom left, so play can go on when it is kept.
    static Cells savedBoard() {
        Cells cells = quietBoard();
        cells[cell(0, 1)] = cells[cell(0, 0)];
        return cells;
    }
    static std::vector<int> savedCells() {
        const Cells cells = savedBoard();
        return {cells.begin(), cells.end()};
    }

    // A saved run at level 3, restored, with its question up and ready for an answer.
    FightLayer* resume() {
        saveRun(savedBoard(), kLevel, kScore);
        FightLayer* view = openScreen();
        EXPECT_NE(view, nullptr);
        frames(kResumeQuestionFrames);
        return view;
    }

    void expectRunKept(FightLayer* view) {
        EXPECT_EQ(view->getGameLogic().level(), kLevel);
        EXPECT_EQ(view->getGameLogic().score(), kScore);
        EXPECT_EQ(boardCells(view), savedCells());
        LevelData data;
        ASSERT_TRUE(MYGAMESAPCE::readSaveData(data));
        EXPECT_EQ(data.level, kLevel);
        EXPECT_EQ(data.score, kScore);
    }

    static bool hasBanner(FightLayer* view) {
        // Looks at the direct children of the screen, not deeper in the tree.
        for (const auto& child : view->getChildren())
            if (dynamic_cast<LevelLayer*>(child.get())) return true;
        return false;
    }
};

TEST_F(ResumeTest, ARestoredRunAsksWithoutACloseButtonAndAFreshOneDoesNot) {
    FightLayer* view = resume();
    ASSERT_NE(view, nullptr);
    TipsView* tips = topView<TipsView>();
    ASSERT_NE(tips, nullptr);
    EXPECT_FALSE(view->isResumed());
    const auto* text = dynamic_cast<zen::Text*>(tips->getNodeByName("Text_tip"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), FightLayer::kResumeQuestion);
    EXPECT_EQ(zen::testing::findVisibleNode(tips, "Button_Close"), nullptr);
    EXPECT_NE(zen::testing::findVisibleNode(tips, "Button_yes"), nullptr);
    EXPECT_NE(zen::testing::findVisibleNode(tips, "Button_no"), nullptr);
    EXPECT_EQ(hostCalls("eventLog "), Lines{"OnScenseResumeShowWin||||"});

    stack()->clearView();
    // With the save gone before the second screen opens, there is no run to restore and hence
    // nothing to ask.
    MYGAMESAPCE::removeSaveData();
    FightLayer* fresh = openScreen();
    ASSERT_NE(fresh, nullptr);
    frames(kResumeQuestionFrames);
    EXPECT_EQ(topView<TipsView>(), nullptr);
}

TEST_F(ResumeTest, YesKeepsTheBoardInPlay) {
    FightLayer* view = resume();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(zen::testing::tapNode("Button_yes"));
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    expectRunKept(view);
    EXPECT_FALSE(view->isTouchLocked());
    EXPECT_FALSE(hasBanner(view));
    EXPECT_TRUE(hostCalls("showAd ").empty());
}

TEST_F(ResumeTest, NoAndAWatchedVideoStartOverAtLevelOne) {
    FightLayer* view = resume();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(zen::testing::tapNode("Button_no"));
    EXPECT_EQ(stack()->getCurViewTypeID(), FightLayer::kViewTypeId);
    EXPECT_EQ(hostCalls("showAd "), Lines{"1 OnScenseResume"});
    expectRunKept(view);  // nothing changes before the video has been watched

    answerVideo(true);
    EXPECT_EQ(view->getGameLogic().level(), 1);
    EXPECT_EQ(view->getGameLogic().score(), 0);
    EXPECT_EQ(view->getLevelStartScore(), 0);
    EXPECT_EQ(view->levelText->getString(), "Level 1");
    EXPECT_EQ(starNodes(view), 100);
    EXPECT_NE(boardCells(view), savedCells());
    EXPECT_TRUE(hasBanner(view));
    EXPECT_TRUE(view->isTouchLocked());
    EXPECT_EQ(soundsNamed("select.mp3").size(), 1u);
    EXPECT_EQ(hostCalls("eventLog "),
              (Lines{"OnScenseResumeShowWin||||", "OnScenseResumeAdsShowStart||||",
                     "OnScenseResumeAdsShowSucceed||||"}));
    // The old run is gone; the save holds the new one as dealt.
    LevelData data;
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(data));
    EXPECT_EQ(data.level, 1);
    EXPECT_EQ(data.score, 0);
    EXPECT_EQ(std::vector<int>(data.cells.begin(), data.cells.end()), boardCells(view));
}

TEST_F(ResumeTest, NoWithAVideoNotWatchedKeepsTheBoard) {
    FightLayer* view = resume();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(zen::testing::tapNode("Button_no"));
    answerVideo(false);
    expectRunKept(view);
    EXPECT_FALSE(view->isTouchLocked());
    EXPECT_FALSE(hasBanner(view));
    // The start event is logged when the video is requested; the success event is absent because
    // the video was not watched.
    EXPECT_EQ(hostCalls("eventLog "),
              (Lines{"OnScenseResumeShowWin||||", "OnScenseResumeAdsShowStart||||"}));
}

TEST_F(ResumeTest, AVideoThatEndsAfterTheScreenLeftChangesNothing) {
    FightLayer* view = resume();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(zen::testing::tapNode("Button_no"));
    stack()->clearView();
    // Removed nodes live on to the end of the frame, so these frames let the screen go before the
    // answer arrives. From here on the test reads the save and not the view.
    frames(2);
    answerVideo(true);
    LevelData data;
    ASSERT_TRUE(MYGAMESAPCE::readSaveData(data));
    EXPECT_EQ(data.level, kLevel);
    EXPECT_EQ(data.score, kScore);
    // A start-over plays this sound once, while the tap on no plays none, so an empty list means
    // that no new run was begun.
    EXPECT_TRUE(soundsNamed("select.mp3").empty());
}

// The board stays in play while the video runs, so its answer may come in the middle of a move or
// of the end-of-board bonus pops: the fresh board replaces the old one, and its first move reaches
// only its own stars.
TEST_F(ResumeTest, AWatchedVideoThatEndsInTheMiddleOfAMoveOrTheBonusStartsOverCleanly) {
    for (int late : {0, 12, 30, 60, 90, 120, 160}) {
        SCOPED_TRACE("answer " + std::to_string(late) + " frames after the last pair was tapped");
        stack()->clearView();
        frames(2);
        FightLayer* view = resume();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(zen::testing::tapNode("Button_no"));
        tapCell(view, 0, 0);  // the board's only pair: its bonus pops follow the removal
        frames(late);
        answerVideo(true);
        ASSERT_TRUE(settle(view, 10.0));
        EXPECT_EQ(view->getGameLogic().level(), 1);
        EXPECT_EQ(starNodes(view), 100);
        EXPECT_TRUE(view->getGameEngine().pendingStars().empty());
        for (const StarData* d : view->getGameEngine().grid()) {
            if (!d || view->getGameEngine().findSameStarNum(const_cast<StarData*>(d)) < 2) continue;
            tapCell(view, d->row, d->col);
            break;
        }
        EXPECT_TRUE(settle(view, 10.0));
    }
}

}  // namespace

