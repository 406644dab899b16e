// Finding groups, the removal chain, falling and closing up columns.
#include <algorithm>

#include "BoardFixture.h"

namespace {

// Follows one removal from the search to the settled board. findSameStarNum marks the group,
// destroySelectedStars takes the marked stars out, and then come the done callback, the fall, the
// closing up of columns and the end-of-board check. With instant nodes this whole chain has
// finished when destroySelectedStars returns, so the grid can be read at once. With queued nodes
// each completion waits in world.queue, which lets a test stop between two steps and see which
// node carries the next one.
class GameEngineModelTest : public BoardTest {};

TEST_F(GameEngineModelTest, LookupsOutsideTheBoardAreNull) {
    load({"1"});
    EXPECT_EQ(engine.getStarData(-1), nullptr);
    EXPECT_EQ(engine.getStarData(100), nullptr);
    EXPECT_EQ(engine.getStarData(1), nullptr) << "empty cell";
    ASSERT_NE(engine.getStarData(0), nullptr);
    EXPECT_EQ(engine.getStarData(0, 0)->color, 1u);
}

TEST_F(GameEngineModelTest, GroupShapes) {
    struct Case { const char* what; std::vector<std::string> picture; int row, col, size; };
    // A star with no matching neighbour still counts as a group of 1, not 0. The L is tapped at
    // its top end and the column in its middle, so the search has to turn a corner and spread both
    // up and down.
    const Case cases[] = {
        {"lone star", {"010", "202"}, 0, 0, 1},
        {"corner contact is not a group", {"01", "10"}, 0, 1, 1},
        {"pair", {"11"}, 0, 0, 2},
        {"L shape through three rows", {"3.", "3.", "33"}, 2, 0, 4},
        {"ring around another colour", {"222", "202", "222"}, 0, 0, 8},
        {"whole column", {"4", "4", "4", "4", "4", "4", "4", "4", "4", "4"}, 5, 0, 10},
    };
    for (const Case& c : cases) {
        load(c.picture);
        EXPECT_EQ(engine.findSameStarNum(engine.getStarData(c.row, c.col)), c.size) << c.what;
        std::vector<StarData*> selected;
        engine.getSelectedStars(&selected);
        EXPECT_EQ(static_cast<int>(selected.size()), c.size) << c.what;
    }
}

TEST_F(GameEngineModelTest, ANewSearchClearsTheLastSelectionAndStopsTheHint) {
    load({"1122"});
    attachQueued();
    engine.runHintAct();
    ASSERT_TRUE(engine.isHinting());
    EXPECT_EQ(engine.findSameStarNum(engine.getStarData(0, 2)), 2);
    EXPECT_FALSE(engine.isHinting());
    EXPECT_FALSE(queuedAt(0, 0)->hinting);
    EXPECT_FALSE(engine.getStarData(0, 0)->isSelected);
    EXPECT_TRUE(engine.getStarData(0, 3)->isSelected);
}

// A fall counts every empty cell below a star, not just those popped now: column 2 loses nothing
// here, yet its three stars drop by two because the cells under them were loaded empty.
TEST_F(GameEngineModelTest, StarsFallByTheEmptyCellsBelowThemAndKeepTheirOrder) {
    load({"3.4",
          "2.4",
          "1.1",
          "00.",
          "50."});
    attachInstant();
    // The 0s: (1,0), (1,1) and (0,1).
    ASSERT_EQ(engine.findSameStarNum(engine.getStarData(1, 1)), 3);
    engine.destroySelectedStars(nullptr);
    // Column 0 keeps 5, then 1, 2, 3 fall by one; column 1 empties and column 2 (1, 4, 4 after
    // falling two) closes up into it.
    const std::vector<int> expected = codesFromPicture({"3.", "24", "14", "51"});
    EXPECT_EQ(saveCodes(), expected);
    for (StarData* d : engine.grid()) {
        if (!d) continue;
        const auto* node = static_cast<InstantStar*>(d->star);
        EXPECT_EQ(node->showRow(), d->row);
        EXPECT_EQ(node->showCol(), d->col);
    }
}

TEST_F(GameEngineModelTest, EmptyColumnsCloseUpToTheLeft) {
    // Columns 1 and 2 empty out: [A, -, -, B, C] becomes [A, B, C, -, -].
    load({"01123", "41125"});
    attachInstant();
    ASSERT_EQ(engine.findSameStarNum(engine.getStarData(0, 1)), 4);
    engine.destroySelectedStars(nullptr);
    EXPECT_EQ(saveCodes(), codesFromPicture({"023", "425"}));
    // The stars of columns 3 and 4 moved to columns 1 and 2, so no record may stay behind in the
    // old cells.
    EXPECT_TRUE(engine.isEmptyColumn(3));
    EXPECT_TRUE(engine.isEmptyColumn(4));
}

TEST_F(GameEngineModelTest, TheLeftmostThenLowestLongestFallCarriesTheNextStep) {
    // The tap cells and carrier cells are given as row and column before the fall. Exactly one
    // falling star may carry the callback; a second carrier would start the closing up twice.
    struct Case { const char* what; std::vector<std::string> picture; int tapRow, tapCol, carrierRow, carrierCol; };
    const Case cases[] = {
        // Column 0 falls one, column 1 two: the lower of column 1's stars carries.
        {"longest, then lowest", {".3.4", ".3.4", "2124", "1120"}, 0, 0, 2, 1},
        // Columns 0 and 1 both fall two: the leftmost carries.
        {"leftmost on a tie", {".3.4", "23.4", "1124", "1120"}, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        world = {};
        checks.clear();
        load(c.picture);
        attachQueued();
        const int n = engine.findSameStarNum(engine.getStarData(c.tapRow, c.tapCol));
        engine.destroySelectedStars(nullptr);
        for (int i = 0; i < n; ++i) {  // the pops' completions come first
            // The entry is moved out and dropped from the queue before it runs, because the last
            // pop starts the fall and may queue new entries during the call.
            auto next = std::move(world.queue.front());
            world.queue.pop_front();
            next();
        }
        for (auto& s : queued) {
            // A node keeps the name of the cell it was attached at, so the carrier of the first
            // case is still "2,1" while it drops to row 0. The test on popOrder leaves out the
            // popped star that carried the previous step.
            const bool expected = s->name == std::to_string(c.carrierRow) + "," + std::to_string(c.carrierCol);
            EXPECT_EQ(s->hasCallback && s->popOrder < 0, expected) << c.what << " at " << s->name;
        }
        world.pumpAll();
        EXPECT_EQ(checks, std::vector<bool>{false}) << c.what;
    }
}

TEST_F(GameEngineModelTest, PopsRunInRandomOrderAndTheLastCarriesTheChain) {
    load({"22222", "11311"});
    attachQueued();
    ASSERT_EQ(engine.findSameStarNum(engine.getStarData(1, 0)), 5);
    std::vector<std::pair<int, bool>> done;
    // The count is returned and added to destroyedNum at once, while the callback waits for the
    // pops. Code that needs the stars gone has to use the callback, not the return value.
    EXPECT_EQ(engine.destroySelectedStars([&](int n, bool chest) { done.emplace_back(n, chest); }), 5);
    EXPECT_EQ(engine.destroyedNum(), 5);
    // The order differs from run to run, so the values are sorted first: each of 0 to 4 must be
    // handed out once, whichever star gets it.
    std::vector<int> orders;
    QueuedStar* carrier = nullptr;
    for (auto& s : queued) {
        if (s->popOrder >= 0) orders.push_back(s->popOrder);
        if (s->popOrder == 4) carrier = s.get();
    }
    std::sort(orders.begin(), orders.end());
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier->hasCallback);
    EXPECT_TRUE(done.empty()) << "nothing is reported before the last star has gone";
    // Nothing stands above the removed row and no column empties: once the last pop ends, done,
    // the fall, the close-up and the end-of-board check all run in that same step.
    for (int i = 0; i < 5; ++i) {
        auto next = std::move(world.queue.front());
        world.queue.pop_front();
        next();
    }
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{5, false}}));
    EXPECT_EQ(checks, std::vector<bool>{false});
    EXPECT_TRUE(world.queue.empty());
}

TEST_F(GameEngineModelTest, AChestInTheGroupIsReported) {
    load({"1B1", "020"});
    attachInstant();
    ASSERT_EQ(engine.findSameStarNum(engine.getStarData(1, 0)), 3);
    // Starts as {0, false}, so a callback that never ran could not pass for {3, true}. The B
    // matches the 1s beside it and is counted in the group.
    std::pair<int, bool> done{};
    engine.destroySelectedStars([&](int n, bool chest) { done = {n, chest}; });
    EXPECT_EQ(done, (std::pair<int, bool>{3, true}));
}

TEST_F(GameEngineModelTest, RemovingWithNothingSelectedStillFinishesTheChain) {
    load({"12", "33"});
    attachInstant();
    // With no pop to carry the chain, it must still go on by itself: done runs once with 0 and
    // false, the check follows, and the four stars stay. A caller waiting for done would otherwise
    // hang.
    engine.clearSelected();
    int calls = 0;
    EXPECT_EQ(engine.destroySelectedStars([&](int n, bool chest) {
        ++calls;
        EXPECT_EQ(n, 0);
        EXPECT_FALSE(chest);
    }), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(checks, std::vector<bool>{false}) << "the end-of-board check ran";
    EXPECT_EQ(engine.starCount(), 4);
}

}  // namespace
