// The 10 x 10 board: groups, removal, falling, closing up, generation, restoring, end of board, hint.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "board/StarData.h"

class GameLogic;
class StarNode;

class GameEngine {
public:
    static constexpr int kSize = 10;
    static constexpr int kCells = kSize * kSize;
    // Past this many removed stars the out-of-reach estimate starts to be trusted.
    static constexpr int kAlmostOverRemoved = 70;

    using CheckCallback = std::function<void(bool boardEnded)>;
    using DestroyDone = std::function<void(int count, bool hadChest)>;

    GameEngine(GameLogic* logic, CheckCallback checkCallback);
    ~GameEngine();
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;

    // --- queries ---
    // Null outside 0..99 or for an empty cell.
    StarData* getStarData(int index) const;
    StarData* getStarData(int row, int col) const { return getStarData(row * kSize + col); }
    const std::vector<StarData*>& grid() const { return starGrid_; }
    int destroyedNum() const { return destroyedNum_; }
    bool isAllClear() const { return isAllClear_; }
    bool isHinting() const { return isHinting_; }
    int starCount() const;

    // --- groups and removal ---
    // Selects the group of `start` and returns its size; stops a running hint.
    int findSameStarNum(StarData* start);
    // The flood fill itself; keeps earlier marks.
    int findSameStarNum(StarData* start, unsigned color);
    void clearSelected();
    // Appends the selected records in grid order.
    void getSelectedStars(std::vector<StarData*>* out) const;
    // Pops the selected stars in random order; `done(n, hadChest)` runs when the last has gone,
    // then the board falls and closes up. Returns n.
    int destroySelectedStars(DestroyDone done);

    // --- falling and closing up ---
    void fillColumns();
    void fillColumn(int col);
    bool isEmptyColumn(int col) const;
    void fillRows();

    // --- building and restoring ---
    void resetData(bool replay);
    // Null builds a new board; otherwise 100 cell codes in grid order.
    void initData(const int* cells);
    void getSaveData(int* cells) const;
    void shuffleData();

    // --- end of board ---
    void checkGameIsOver();
    void destroySocre(int i);
    // Runs a group search, so selection marks move; the board itself is unchanged.
    bool checkGameAlmostOver();
    // Whether any group of two or more (the removable size) is left; touches no mark.
    bool hasRemovableGroup() const;
    // Size of the largest removable group, 0 when there is none. Leaves the marks of the last search.
    int largestGroupSize();

    // --- hint and theme ---
    void runHintAct();
    void clearHintAct();
    void updateStarTheme();

    const std::vector<StarNode*>& pendingStars() const { return pendingStars_; }

    // The colour weights of a level 1..8 board, by position in the permuted colour list.
    static const int kLevelWeights[8][4];
    static const int kReplayWeights[4];

private:
    void deleteBoard();
    static int cellCode(const StarData& data);
    void startPending(std::vector<StarNode*> nodes, StarNode* carrier);
    void finishBonus();

    std::vector<StarData*> starGrid_;
    bool isHinting_ = false;
    bool isAllClear_ = false;
    CheckCallback checkCallback_;
    std::vector<StarNode*> pendingStars_;
    GameLogic* gameLogic_;
    int destroyedNum_ = 0;
};
