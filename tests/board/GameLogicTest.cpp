// Scoring, level targets and the bonus countdown.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "board/GameLogic.h"
#include "board/GameModeSource.h"

namespace {

// Pins down the arithmetic behind a game: points for a group, the target of each level in modes 5
// and 4, and the bonus that shrinks with each leftover star. The score is cumulative and is
// compared with a target that depends on the level and on the mode read through GameModeSource.
// That accessor is global, so tests that set it put it back to null at the end. Group points are 5
// * n * n, and a count of zero or less gives 0.
TEST(GameLogicTest, GroupPointsAreFiveTimesTheSquare) {
    const std::pair<int, int> cases[] = {{2, 20}, {10, 500}, {20, 2000}, {1, 5}, {0, 0}, {-3, 0}};
    for (auto [n, points] : cases) EXPECT_EQ(GameLogic::getAllSocre(n), points) << n;
}

TEST(GameLogicTest, LevelTargetsOfBothModes) {
    struct Row {
        int level, normal, easy;
    };
    const Row table[] = {
        {1, 1000, 1000},    {2, 2400, 2500},     {3, 4100, 4500},    {4, 6400, 6000},
        {5, 8000, 8000},    {6, 9900, 10000},    {7, 12100, 12500},  {8, 14900, 15500},
        {9, 17000, 18700},  {10, 19400, 22100},  {11, 22100, 25700}, {12, 25400, 29500},
        {20, 52400, 67100}, {30, 96900, 126500}, {0, 0, 0},          {-4, 0, 0},
    };
    for (const Row& row : table) {
        EXPECT_EQ(GameLogic::getLvPassSocre(row.level, 5), row.normal) << "level " << row.level;
        EXPECT_EQ(GameLogic::getLvPassSocre(row.level, 4), row.easy) << "level " << row.level;
    }
}

// The targets stepped level by level, in 64 bits so the reference itself cannot overflow.
std::int64_t steppedTarget(int level, int mode) {
    if (mode == 5) {
        const std::int64_t first[] = {1000, 2400, 4100, 6400};
        if (level <= 4) return first[level - 1];
        // The step changes in a cycle of four levels: -700, +300, +300, +600, a net gain of 500.
        // Level 5 uses 2300 - 700 = 1600 and gets 6400 + 1600 = 8000; level 6 uses 1900 and gets
        // 9900.
        std::int64_t target = 6400, step = 2300;
        for (int i = 4; i <= level - 1; ++i) {
            step += i % 4 == 0 ? -700 : (i % 4 == 3 ? 600 : 300);
            target += step;
        }
        return target;
    }
    const std::int64_t first[] = {1000, 2500, 4500, 6000, 8000, 10000, 12500};
    if (level <= 7) return first[level - 1];
    // The step grows by 200 per level until it stays at 6000. Level 8 gets 12500 + 3000 = 15500
    // and level 9 gets 15500 + 3200 = 18700. From then on growth is linear, which is why this mode
    // reaches the int limit far later than mode 5.
    std::int64_t target = 12500, step = 3000;
    for (int i = 0; i < level - 7; ++i) {
        target += step;
        step = std::min<std::int64_t>(step, 5800) + 200;
    }
    return target;
}

TEST(GameLogicTest, LevelTargetsMatchTheLevelByLevelStepsInBothModes) {
    for (int mode : {5, 4}) {
        for (int level = 1; level <= 2000; ++level)
            ASSERT_EQ(GameLogic::getLvPassSocre(level, mode), steppedTarget(level, mode))
                << "mode " << mode << " level " << level;
    }
}

TEST(GameLogicTest, TargetsOfHugeLevelsRiseThenStayAtTheIntMaximum) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Mode {
        int mode;
        std::vector<int> levels;
    };
    // Around the first level whose target leaves the int range (the fourth entry), then far
    // beyond it.
    const Mode modes[] = {
        {5, {5800, 5849, 5850, 5851, 5852, 5860, 1'000'000, 2'000'000, kMax - 1, kMax}},
        {4, {357'900, 357'921, 357'922, 357'923, 357'924, 358'010, 2'000'000, kMax - 1, kMax}},
    };
    for (const Mode& m : modes) {
        int previous = 0;
        for (int level : m.levels) {
            const int target = GameLogic::getLvPassSocre(level, m.mode);
            // The reference walks through every level, so it is used up to two million only. Near
            // the largest int it would need billions of steps, and in mode 5, at about 62.5 times
            // the level squared, it would overflow even 64 bits.
            const std::int64_t expected =
                level <= 2'000'000 ? std::min<std::int64_t>(steppedTarget(level, m.mode), kMax)
                                   : kMax;
            EXPECT_EQ(target, expected) << "mode " << m.mode << " level " << level;
            EXPECT_GE(target, previous) << "mode " << m.mode << " level " << level;
            previous = target;
        }
        EXPECT_LT(GameLogic::getLvPassSocre(m.levels[2], m.mode), kMax) << m.mode;
        EXPECT_EQ(GameLogic::getLvPassSocre(m.levels[3], m.mode), kMax) << m.mode;
    }
}

TEST(GameLogicTest, ARestoredRecordAtTheEndsOfIntNeitherWrapsNorPassesForFree) {
    GameModeSource::set([] { return 5; });
    GameLogic logic;
    logic.levelData().level = std::numeric_limits<int>::max();
    logic.levelData().score = 1'000'000;
    EXPECT_FALSE(logic.isPassLv()) << "a target that wrapped negative would let any score pass";
    logic.setNextLevel();
    EXPECT_EQ(logic.level(), std::numeric_limits<int>::max());

    logic.levelData().score = std::numeric_limits<int>::max() - 10;
    // Ten stars are worth 500 points but only 10 fit below the maximum, so the sum stops there.
    // The final bonus of 2500 then changes nothing, and the score equals the capped target, which
    // passes.
    EXPECT_EQ(logic.setCurSocre(10), std::numeric_limits<int>::max());
    logic.callSetOverSocre(true);
    EXPECT_EQ(logic.score(), std::numeric_limits<int>::max());
    EXPECT_TRUE(logic.isPassLv());
    GameModeSource::set(nullptr);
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
    // Call i deducts 50 + 75 * i. Calls 0 to 7 add up to exactly 2500, and call 8, which would
    // take another 625, leaves the bonus at 0. The score stays at 100 until the final call, which
    // adds that 0.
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
    // Lowers the bonus to 2500 - 275 = 2225 first; without this the check after setNextLevel would
    // pass even if nothing had been reset.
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
