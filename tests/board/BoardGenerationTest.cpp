// New boards, save codes, shuffling, the end-of-board sequence, the out-of-reach test and the hint.
#include <algorithm>
#include <map>
#include <set>

#include "BoardFixture.h"

namespace {

// Seeded deals, hand-drawn boards and raw save codes drive the engine here, and the checks read
// the results back from the grid, the save codes, the recorded scores and the star nodes. The last
// string of a picture is the bottom row, row 0. With queued nodes, pops and falls wait as
// callbacks until the world is pumped.
class BoardGenerationTest : public BoardTest {
protected:
    // Writes straight into the logic's level data. Call it before dealing a board, because the
    // colour set depends on the level at that moment.
    void setLevel(int level) { logic.levelData().level = level; }
};

TEST_F(BoardGenerationTest, NewBoardsAreFullWithOneChestAndThreeToSixCoinsPerRow) {
    for (int seed = 0; seed < 300; ++seed) {
        // Seeding before each deal makes a failing board repeatable from its seed alone.
        shared_.seed(static_cast<uint32_t>(seed));
        setLevel(1 + seed % 15);
        // Levels repeat every 15 seeds and replay every 3, so the two are tied: levels 1, 4, 7, 10
        // and 13 are dealt only as replays and the other ten only as first plays.
        engine.resetData(seed % 3 == 0);
        ASSERT_EQ(engine.grid().size(), 100u);
        ASSERT_EQ(engine.starCount(), 100);
        int chests = 0;
        int chestRow = -1, chestCol = -1;
        for (StarData* d : engine.grid()) {
            if (d->isChest) {
                ++chests;
                chestRow = d->row;
                chestCol = d->col;
            }
            ASSERT_FALSE(d->isChest && d->isCoin);
            ASSERT_EQ(engine.getStarData(d->row, d->col), d) << "row and col match the cell";
        }
        ASSERT_EQ(chests, 1);
        for (int row = 0; row < 10; ++row) {
            // Starting at -1 lets a chest row without coins pass the check below even when the
            // chest is in column 0.
            int coins = 0, lastCoin = -1;
            for (int col = 0; col < 10; ++col) {
                if (engine.getStarData(row, col)->isCoin) {
                    ++coins;
                    lastCoin = col;
                }
            }
            if (row != chestRow) {
                ASSERT_GE(coins, 3) << "seed " << seed << " row " << row;
                ASSERT_LE(coins, 6);
            } else {
                // A pick at the chest's column stays pending, so no coin lies to its right then.
                ASSERT_LE(coins, 6);
                if (coins < 3) {
                    ASSERT_LT(lastCoin, chestCol);
                }
            }
        }
        // The tens of a code are the mark (10 coin, 20 chest) and the units the colour. A new
        // board has colours 0 to 4, so a chest of colour 4 gives the highest code, 20 + 4 = 24.
        for (int code : saveCodes()) ASSERT_LE(code, 24);
    }
}

// Five colours need all three conditions at once: level 9 or above, mode 5 and no replay. The
// cases at levels 8 and 9 pin the threshold, and the level 12 cases show that a replay goes back
// to four.
TEST_F(BoardGenerationTest, ColourSetsByLevelModeAndReplay) {
    struct Case { int level, mode; bool replay; int colours; };
    const Case cases[] = {
        {1, 5, false, 4}, {8, 5, false, 4}, {8, 4, true, 4}, {9, 4, false, 4},
        {9, 5, false, 5}, {15, 5, false, 5}, {12, 5, true, 4}, {12, 4, true, 4},
    };
    for (const Case& c : cases) {
        mode = c.mode;
        setLevel(c.level);
        std::map<unsigned, int> counts;
        for (int seed = 0; seed < 60; ++seed) {
            shared_.seed(static_cast<uint32_t>(seed));
            engine.resetData(c.replay);
            for (StarData* d : engine.grid()) ++counts[d->color];
        }
        EXPECT_EQ(static_cast<int>(counts.size()), c.colours)
            << "level " << c.level << " mode " << c.mode << " replay " << c.replay;
        // Together with the count above, this proves the colours are exactly 0 to n-1 with no gap:
        // four keys with the highest below 4 can only be 0, 1, 2 and 3.
        EXPECT_LT(counts.rbegin()->first, static_cast<unsigned>(c.colours));
        if (c.colours == 5) {
            // 60 boards of 100 stars make 6000 samples, so each of the five colours must turn up
            // between 1080 and 1320 times.
            for (auto [colour, n] : counts) EXPECT_NEAR(n / 6000.0, 0.2, 0.02) << colour;
        }
    }
}

// The expected shares are weights of 3:3:1:1, that is 3/8 = 0.375 for colours 0 and 1 and 1/8 =
// 0.125 for colours 2 and 3, measured over 100 boards or 10000 stars.
TEST_F(BoardGenerationTest, ReplayWeightsFavourTheFirstTwoColours) {
    setLevel(12);
    std::map<unsigned, int> counts;
    for (int seed = 0; seed < 100; ++seed) {
        // No reseeding inside this loop: the same seed before every deal would repeat one board
        // 100 times and spoil the statistics.
        engine.resetData(true);
        for (StarData* d : engine.grid()) ++counts[d->color];
    }
    EXPECT_EQ(counts.count(4), 0u);
    EXPECT_NEAR(counts[0] / 10000.0, 0.375, 0.02);
    EXPECT_NEAR(counts[1] / 10000.0, 0.375, 0.02);
    EXPECT_NEAR(counts[2] / 10000.0, 0.125, 0.015);
    EXPECT_NEAR(counts[3] / 10000.0, 0.125, 0.015);
}

TEST_F(BoardGenerationTest, SaveCodesRoundTripAndFollowTheCellCodeTable) {
    setLevel(3);
    engine.resetData(false);
    const std::vector<int> saved = saveCodes();
    // Loading into a second engine means that nothing left over in the first can make the round
    // trip pass.
    GameEngine other(&logic, nullptr);
    other.initData(saved.data());
    std::vector<int> again(100);
    other.getSaveData(again.data());
    EXPECT_EQ(again, saved);

    struct Case { int code; int saved; unsigned colour; bool coin, chest; };
    // Any negative code is an empty cell and is saved as -1. 13 is a coin of colour 3 and 22 a
    // chest of colour 2. Tens other than 1 and 2 carry no mark and are dropped, so 47 loads as
    // plain colour 7 and is saved as 7.
    const Case table[] = {
        {-1, -1, 0, false, false}, {-7, -1, 0, false, false}, {0, 0, 0, false, false},
        {4, 4, 4, false, false},   {9, 9, 9, false, false},   {13, 13, 3, true, false},
        {22, 22, 2, false, true},  {30, 0, 0, false, false},  {47, 7, 7, false, false},
    };
    std::vector<int> codes(100, -1);
    for (size_t i = 0; i < std::size(table); ++i) codes[i] = table[i].code;
    engine.initData(codes.data());
    EXPECT_EQ(engine.destroyedNum(), 0);
    const std::vector<int> out = saveCodes();
    for (size_t i = 0; i < std::size(table); ++i) {
        const Case& c = table[i];
        EXPECT_EQ(out[i], c.saved) << "code " << c.code;
        StarData* d = engine.getStarData(static_cast<int>(i));
        if (c.code < 0) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->color, c.colour) << c.code;
        EXPECT_EQ(d->isCoin, c.coin) << c.code;
        EXPECT_EQ(d->isChest, c.chest) << c.code;
    }
    // A record that carries both marks is written as a coin.
    engine.getStarData(2)->isCoin = true;
    engine.getStarData(2)->isChest = true;
    // Cell 2 was loaded from code 0, so 10 is the coin's ten plus colour 0. The chest mark does
    // not survive the save.
    EXPECT_EQ(saveCodes()[2], 10);
}

TEST_F(BoardGenerationTest, ShuffleKeepsTheOccupiedCellsAndTheMarks) {
    load({"a1.2B", "3c4.0", "11223"});
    attachQueued();
    // Cells and codes are collected apart because a shuffle may move any star to any occupied
    // cell. The codes go into a multiset, so duplicates count, and as a code holds both colour and
    // mark, a mark that changed to a star of another colour would show up.
    auto occupiedAndMarks = [&] {
        std::set<int> cells;
        std::multiset<int> marks;
        const std::vector<int> codes = saveCodes();
        for (int i = 0; i < 100; ++i) {
            if (codes[static_cast<size_t>(i)] >= 0) {
                cells.insert(i);
                marks.insert(codes[static_cast<size_t>(i)]);
            }
        }
        return std::make_pair(cells, marks);
    };
    const auto before = occupiedAndMarks();
    engine.shuffleData();
    EXPECT_EQ(occupiedAndMarks(), before);
    for (StarData* d : engine.grid()) {
        if (!d) continue;
        auto* node = static_cast<QueuedStar*>(d->star);
        // The node must have been told its new place along with the data, or the screen would show
        // a star where a tap finds another.
        EXPECT_EQ(node->showRow(), d->row);
        EXPECT_EQ(node->showCol(), d->col);
    }
    world.pumpAll();
    EXPECT_FALSE(checks.empty() && scores.empty()) << "the end-of-board check ran after the glide";
}

TEST_F(BoardGenerationTest, ABoardClearedToTheLastStarPaysTheFullBonusAtOnce) {
    load({"11"});
    attachQueued();
    // This call also selects the group, and destroySelectedStars works on that selection, so the
    // order of the two matters.
    engine.findSameStarNum(engine.getStarData(0, 0));
    engine.destroySelectedStars(nullptr);
    world.pumpAll();
    EXPECT_TRUE(engine.isAllClear());
    EXPECT_EQ(scores, (std::vector<std::pair<int, bool>>{{2500, true}}));
    EXPECT_EQ(logic.score(), 2500);
    // rfind with position 0 only matches at the start of the string, so npos means that the event
    // does not begin with "blink".
    for (const std::string& e : world.events) EXPECT_EQ(e.rfind("blink", 0), std::string::npos);
}

// The play screen may deal a new board while the leftover stars of the last one are still popping
// for the bonus (a watched video answers in the middle of it): the new board starts with nothing of
// the old sequence pending, so its first fall moves only its own stars.
TEST_F(BoardGenerationTest, ANewBoardDealtDuringTheBonusPopsKeepsNoneOfTheOldStars) {
    // The two 3s stand in the left column. Removing them leaves a lone 0 and a lone 1, which form
    // no group, so the board ends with two leftovers.
    load({"3", "301"});
    attachQueued();
    ASSERT_EQ(engine.findSameStarNum(engine.getStarData(0, 0)), 2);
    engine.destroySelectedStars(nullptr);
    // Pop, fall and the check run; the two leftover stars start their bonus pops and wait there.
    for (int step = 0; step < 20 && engine.pendingStars().empty() && !world.queue.empty(); ++step) {
        // The callback is moved out and popped before it runs, since running it may queue further
        // steps. Going one step at a time, instead of pumping everything, stops the sequence
        // halfway; the limit of 20 keeps a broken sequence from looping on.
        auto next = std::move(world.queue.front());
        world.queue.pop_front();
        next();
    }
    ASSERT_FALSE(engine.pendingStars().empty()) << "the bonus sequence is under way";
    world = {};  // the old stars are gone with the screen's reset
    queued.clear();
    // The old nodes are already gone here, so the reset has to forget the pending ones without
    // calling into them.
    engine.resetData(false);
    EXPECT_TRUE(engine.pendingStars().empty());
    attachQueued();
    // Any group of the new board pops and falls through its own stars only.
    for (StarData* d : engine.grid()) {
        // Stopping at the first group keeps it selected for the destroy call below.
        if (d && engine.findSameStarNum(d) >= 2) break;
    }
    engine.destroySelectedStars(nullptr);
    world.pumpAll();
    for (StarNode* node : engine.pendingStars())
        EXPECT_NE(std::find_if(queued.begin(), queued.end(),
                               [node](const auto& s) { return s.get() == node; }),
                  queued.end());
}

TEST_F(BoardGenerationTest, BonusForEachNumberOfStarsLeft) {
    // The first leftover star costs 50 and each further one 75 more than the last: 50, 125, 200
    // and so on. Three left give 2500 - 375 = 2125, the eighth costs 575 and brings the bonus to
    // exactly 0, and a ninth does not take it below that.
    const int expectedBonus[] = {2500, 2450, 2325, 2125, 1850, 1500, 1075, 575, 0, 0};
    for (int left = 0; left <= 9; ++left) {
        scores.clear();
        world = {};
        logic.reset();
        // `left` lone stars in alternating colours and a standing pair of 3s to remove.
        std::string lone;
        for (int i = 0; i < left; ++i) lone += (i % 2 ? '1' : '0');
        // For three left the picture is "...3" over "0103". The pair stands in the last column, so
        // its removal moves none of the others, and nine left is the most that fits beside it in a
        // row of ten.
        load({std::string(static_cast<size_t>(left), '.') + "3", lone + "3"});
        attachQueued();
        ASSERT_EQ(engine.findSameStarNum(engine.getStarData(0, left)), 2);
        engine.destroySelectedStars(nullptr);
        world.pumpAll();
        ASSERT_FALSE(scores.empty());
        EXPECT_EQ(scores.back(), (std::pair<int, bool>{expectedBonus[left], true})) << left;
        EXPECT_EQ(logic.score(), expectedBonus[left]) << "the board pays only the bonus; the play screen adds group points";
        EXPECT_TRUE(engine.pendingStars().empty());
        EXPECT_EQ(engine.starCount(), 0) << "the check leaves the grid empty";
        int bonusPops = 0;
        for (const std::string& e : world.events) bonusPops += e.rfind("bonuspop", 0) == 0;
        EXPECT_EQ(bonusPops, left) << "every leftover star pops";
        for (auto& s : queued) {
            if (s->popOrder < 0) {
                EXPECT_TRUE(s->isEndPop) << "bonus pops pay no coin";
            }
        }
        if (left == 9) {
            // Nine running reports give the bonus for 0 to 8 leftovers, and the closing one,
            // flagged true, the bonus for all nine.
            const std::vector<std::pair<int, bool>> sequence = {
                {2500, false}, {2450, false}, {2325, false}, {2125, false}, {1850, false},
                {1500, false}, {1075, false}, {575, false},  {0, false},    {0, true}};
            EXPECT_EQ(scores, sequence);
        }
    }
}

TEST_F(BoardGenerationTest, OutOfReachTestTrustsTheEstimateOnlyPastSeventyRemoved) {
    // Two rows of a checkerboard (no groups) under eight rows of one colour.
    std::vector<std::string> picture(8, std::string(10, '2'));
    picture.push_back("0101010101");
    picture.push_back("1010101010");
    struct Case { int removed; int score; bool almostOver; };
    const Case cases[] = {{70, 0, false}, {71, 0, true}, {71, 52400, false}};
    setLevel(20);  // target 52400
    for (const Case& c : cases) {
        load(picture);
        attachInstant();
        logic.levelData().score = c.score;
        // Stars are marked by hand because a group search would select all 80 connected 2s, while
        // the cases need exactly 70 or 71 removed.
        engine.clearSelected();
        int marked = 0;
        for (StarData* d : engine.grid()) {
            if (d && d->color == 2 && marked < c.removed) {
                d->isSelected = true;
                ++marked;
            }
        }
        engine.destroySelectedStars(nullptr);
        EXPECT_EQ(engine.destroyedNum(), c.removed);
        // At 70 removed the answer is still no, even with a score of 0. One star more and it
        // depends on the score: 0 is out of reach of 52400, while a score already at the target is
        // not.
        EXPECT_EQ(engine.checkGameAlmostOver(), c.almostOver) << c.removed << " removed, score " << c.score;
    }
    engine.initData(codesFromPicture(picture).data());
    EXPECT_EQ(engine.destroyedNum(), 0) << "restoring a board resets the count";
}

TEST_F(BoardGenerationTest, HintPicksTheFirstOfTheLargestGroups) {
    load({"2200", "1100", "3344"});
    attachQueued();
    engine.runHintAct();
    ASSERT_TRUE(engine.isHinting());
    // Pairs of 1s, 2s, 3s and 4s, and a square of four 0s: the square is the largest.
    for (StarData* d : engine.grid()) {
        if (!d) continue;
        auto* node = static_cast<QueuedStar*>(d->star);
        EXPECT_EQ(node->hinting, d->color == 0) << d->row << "," << d->col;
    }
    engine.clearHintAct();
    for (auto& s : queued) EXPECT_FALSE(s->hinting);

    load({"3300", "1122"});  // four pairs of two: the first in grid order (bottom-left) wins
    attachQueued();
    engine.runHintAct();
    for (StarData* d : engine.grid()) {
        if (!d) continue;
        auto* node = static_cast<QueuedStar*>(d->star);
        // Row 0 and columns 0 and 1 hold the pair of 1s. Groups of equal size found later must not
        // replace the first.
        EXPECT_EQ(node->hinting, d->row == 0 && d->col < 2) << d->row << "," << d->col;
    }
}

TEST_F(BoardGenerationTest, ThemeChangeRefreshesEveryNode) {
    load({"12", "34"});
    attachQueued();
    engine.updateStarTheme();
    // Exactly one update per node: zero would leave a star in the old theme, and two would mean
    // repeated work.
    for (auto& s : queued) EXPECT_EQ(s->colourUpdates, 1);
}

}  // namespace
