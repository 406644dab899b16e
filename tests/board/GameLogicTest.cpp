// Scoring, level targets and the bonus countdown.
#include <gtest/gtest.h>

#include "board/GameLogic.h"
#include "board/GameModeSource.h"

namespace {

TEST(GameLogicTest, GroupPointsAreFiveTimesTheSquare) {
    const std::pair<int, int> cases[] = {{2, 20}, {10, 500}, {20, 2000}, {1, 5}, {0, 0}, {-3, 0}};
    for (auto [n, points] : cases) EXPECT_EQ(GameLogic::getAllSocre(n), points) << n;
}

TEST(GameLogicTest, LevelTargetsOfBothModes) {
    struct Row { int level, normal, easy; };
    const Row table[] = {
        {1, 1000, 1000},   {2, 2400, 2500},   {3, 4100, 4500},   {4, 6400, 6000},
        {5, 8000, 8000},   {6, 9900, 10000},  {7, 12100, 12500}, {8, 14900, 15500},
        {9, 17000, 18700}, {10, 19400, 22100}, {11, 22100, 25700}, {12, 25400, 29500},
        {20, 52400, 67100}, {30, 96900, 126500}, {0, 0, 0}, {-4, 0, 0},
    };
    for (const Row& row : table) {
        EXPECT_EQ(GameLogic::getLvPassSocre(row.level, 5), row.normal) << "level " << row.level;
        EXPECT_EQ(GameLogic::getLvPassSocre(row.level, 4), row.easy) << "level " << row.level;
    }
}

TEST(GameLogicTest, TargetFollowsTheInjectedModeAndScoreIsCumulative) {
    GameModeSource::set([] { return 4; });
    GameLogic logic;
    logic.setNextLevel();  // level 2: 2500 in the easy mode
    EXPECT_EQ(logic.getCurLvPassSocre(), 2500);
    for (int i = 0; i < 5; ++i) logic.setCurSocre(10);  // 5 x 500
    EXPECT_EQ(logic.score(), 2500);
    EXPECT_TRUE(logic.isPassLv()) << "a score equal to the target passes";
    logic.levelData().score = 2499;
    EXPECT_FALSE(logic.isPassLv());
    GameModeSource::set(nullptr);
    EXPECT_EQ(logic.getCurLvPassSocre(), 2400) << "no accessor means the normal mode";
}

TEST(GameLogicTest, BonusCountdownWithEightOrMoreLeftReachesZero) {
    GameLogic logic;
    std::vector<std::pair<int, bool>> calls;
    logic.setScoreCallback([&](int bonus, bool final) { calls.emplace_back(bonus, final); });
    logic.levelData().score = 100;
    for (int i = 0; i < 9; ++i) logic.reduceAddSorce(i);
    logic.callSetOverSocre(true);
    const std::vector<std::pair<int, bool>> expected = {
        {2450, false}, {2325, false}, {2125, false}, {1850, false}, {1500, false},
        {1075, false}, {575, false},  {0, false},    {0, false},    {0, true}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(logic.score(), 100);
}

TEST(GameLogicTest, ResetsRestoreTheFullBonusAndAFreshRecord) {
    GameLogic logic;
    logic.reduceAddSorce(3);
    logic.setNextLevel();
    EXPECT_EQ(logic.bonusScore(), 2500);
    logic.reduceAddSorce(0);
    logic.resetAddSorce();
    EXPECT_EQ(logic.bonusScore(), 2500);
    logic.setCurSocre(4);
    logic.levelData().cells[5] = 3;
    logic.reset();
    EXPECT_EQ(logic.level(), 1);
    EXPECT_EQ(logic.score(), 0);
    EXPECT_FALSE(logic.levelData().hasStars());
    EXPECT_EQ(logic.levelData().continued, 0);
}

}  // namespace
