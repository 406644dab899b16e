// Board rules: flood fill, removal chain, gravity, closing up, generation, end of board and hint.
#include "board/GameEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "board/BoardSound.h"
#include "board/GameLogic.h"
#include "board/GameModeSource.h"
#include "board/RandomSources.h"
#include "board/RandomTools.h"
#include "board/StarNode.h"

// Keeps the board as a flat array of StarData records it owns, indexed row * kSize + col with row
// 0 at the bottom. A removal runs as a chain: destroySelectedStars, fillColumns, fillRows,
// checkGameIsOver. Each step changes the records at once, then gives the next step to one node,
// the carrier, as its end callback. pendingStars_ holds the nodes a step is about to move and,
// once no group is left, the pop order of the leftover stars. Group search, hint and end check
// share the marks stored in the records.
const int GameEngine::kLevelWeights[8][4] = {
    {140, 160, 60, 40}, {140, 160, 60, 40}, {120, 160, 60, 60}, {100, 140, 80, 80},
    {120, 160, 60, 60}, {140, 140, 60, 60}, {140, 140, 60, 60}, {120, 120, 80, 80},
};
// Given to colours 0 to 3 in this order, while a level's row is dealt to the colours in shuffled
// order.
const int GameEngine::kReplayWeights[4] = {150, 150, 50, 50};

// The board starts with every cell empty; resetData or initData fills it. The logic object is
// borrowed and is not deleted here.
GameEngine::GameEngine(GameLogic* logic, CheckCallback checkCallback)
    : starGrid_(kCells, nullptr), checkCallback_(std::move(checkCallback)), gameLogic_(logic) {}

GameEngine::~GameEngine() {
    // The nodes belong to the scene and may already be gone: only the records are ours.
    for (StarData*& data : starGrid_) {
        delete data;
        data = nullptr;
    }
}

StarData* GameEngine::getStarData(int index) const {
    // As unsigned, a negative index becomes a huge one, so a single comparison rejects both ends.
    // Callers get null for an index off the board as well as for an empty cell.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(starGrid_.size())) return nullptr;
    return starGrid_[static_cast<size_t>(index)];
}

int GameEngine::starCount() const {
    return static_cast<int>(std::count_if(starGrid_.begin(), starGrid_.end(),
                                          [](const StarData* d) { return d != nullptr; }));
}

// ---------------------------------------------------------------- groups and removal

int GameEngine::findSameStarNum(StarData* start) {
    // A new search ends a running hint first. This also clears isHinting_, which is why runHintAct
    // sets the flag only after its last search.
    if (isHinting_) {
        for (StarData* d : starGrid_) {
            if (d && d->star) d->star->stopHintAct();
        }
        isHinting_ = false;
    }
    // Every record is reset, because the recursive search trusts isVisited to be false for all
    // cells it has not reached.
    for (StarData* d : starGrid_) {
        if (!d) continue;
        d->isVisited = false;
        if (d->isSelected) {
            d->isSelected = false;
            if (d->star) d->star->onUnSelect();
        }
    }
    // A null start does the clean-up alone, which is what checkGameIsOver wants.
    if (!start) return 0;
    return findSameStarNum(start, start->color);
}

int GameEngine::findSameStarNum(StarData* d, unsigned color) {
    if (!d || d->isVisited) return 0;
    // Marked before the colour test, so the recursion cannot come back to a cell, whether or not
    // it belongs to the group. A lone star gives 1, not 0.
    d->isVisited = true;
    if (d->color != color) return 0;
    d->isSelected = true;
    int count = 1;
    const int row = d->row;
    const int col = d->col;
    // Below, above, right, left.
    if (row > 0) count += findSameStarNum(getStarData(row - 1, col), color);
    // The edge tests keep the search from wrapping round: in a flat index, column 10 of row 2
    // would be 30, which is row 3, column 0.
    if (row < kSize - 1) count += findSameStarNum(getStarData(row + 1, col), color);
    if (col < kSize - 1) count += findSameStarNum(getStarData(row, col + 1), color);
    if (col > 0) count += findSameStarNum(getStarData(row, col - 1), color);
    return count;
}

void GameEngine::clearSelected() {
    for (StarData* d : starGrid_) {
        if (d && d->isSelected) {
            d->isSelected = false;
            if (d->star) d->star->onUnSelect();
        }
    }
}

// Appends in board order, bottom row first, without clearing `out`. The pointers stay owned by the
// board and are valid only until those stars are removed.
void GameEngine::getSelectedStars(std::vector<StarData*>* out) const {
    for (StarData* d : starGrid_) {
        if (d && d->isSelected) out->push_back(d);
    }
}

// Returns the count at once, while the falling and the end check usually follow later, from the
// last node's callback. The group must have been marked by a search beforehand.
int GameEngine::destroySelectedStars(DestroyDone done) {
    std::vector<StarData*> selected;
    getSelectedStars(&selected);
    const int n = static_cast<int>(selected.size());
    // checkGameAlmostOver works out from this total how many stars are left.
    destroyedNum_ += n;

    // Captured by value, because this method has returned by the time a node calls it. `done`
    // hears of the removal before the remaining stars start to fall.
    auto chain = [this, done = std::move(done), n](bool hadChest) {
        if (done) done(n, hadChest);
        fillColumns();
    };
    if (n == 0) {
        // Nothing to pop means no node to carry the chain; finish it now so no caller is left waiting.
        chain(false);
        return 0;
    }

    std::mt19937 twister = RandomSources::freshTwister();
    MYGAMESAPCE::shuffleInPlace(selected, twister);

    bool hadChest = false;
    // Read now, since the loop below deletes the records. Where a star has a node, the node's
    // answer is used instead of the record's flag.
    for (const StarData* d : selected) {
        if (d->star ? d->star->getIsChest() : d->isChest) hadChest = true;
    }
    // The last star in the shuffled order carries the chain. Its callback is set before any node
    // starts, as a node may finish at once.
    StarNode* carrier = selected.back()->star;
    if (carrier) carrier->setActionEndCallback([chain, hadChest] { chain(hadChest); });

    for (int order = 0; order < n; ++order) {
        StarData* d = selected[static_cast<size_t>(order)];
        StarNode* node = d->star;
        // Detach before the node starts: a node that finishes at once may run the chain right away.
        d->star = nullptr;
        starGrid_[static_cast<size_t>(d->row * kSize + d->col)] = nullptr;
        if (node) node->onDestory(order);
        // The chain may already have run inside onDestory. The slot was emptied before that, so
        // the fall cannot have met this record.
        delete d;
    }
    // With no node on the last star nobody would call back, so the chain runs here, after all
    // selected slots are empty.
    if (!carrier) chain(hadChest);
    return n;
}

// ---------------------------------------------------------------- falling and closing up

bool GameEngine::isEmptyColumn(int col) const {
    for (int row = 0; row < kSize; ++row) {
        if (getStarData(row, col)) return false;
    }
    return true;
}

void GameEngine::fillColumn(int col) {
    // Lifts the column out and puts it back from row 0 up, keeping its order. Stars in rows 0, 2
    // and 5 end in rows 0, 1 and 2, and only the last two have nodes to move.
    std::vector<StarData*> column;
    for (int row = 0; row < kSize; ++row) {
        StarData*& cell = starGrid_[static_cast<size_t>(row * kSize + col)];
        if (cell) column.push_back(cell);
        cell = nullptr;
    }
    for (size_t row = 0; row < column.size(); ++row) {
        StarData* d = column[row];
        starGrid_[row * kSize + static_cast<size_t>(col)] = d;
        if (d->row != static_cast<int>(row)) {
            d->row = static_cast<int>(row);
            if (d->star) pendingStars_.push_back(d->star);
        }
    }
}

void GameEngine::fillColumns() {
    for (int col = 0; col < kSize; ++col) {
        if (!isEmptyColumn(col)) fillColumn(col);
    }
    // Nothing falls when the removed stars had none above them; the chain then goes straight on to
    // closing up columns.
    if (pendingStars_.empty()) {
        fillRows();
        return;
    }
    BoardSound::play("landing.mp3");
    // The star with the longest way to fall carries the next step, so that columns close up after
    // the long falls too. On a tie the first one found keeps the role.
    StarNode* carrier = pendingStars_.front();
    int longest = carrier->getMoveDownDistance();
    for (StarNode* node : pendingStars_) {
        const int distance = node->getMoveDownDistance();
        if (distance > longest) {
            longest = distance;
            carrier = node;
        }
    }
    carrier->setActionEndCallback([this] { fillRows(); });
    startPending(std::move(pendingStars_), carrier);
}

void GameEngine::fillRows() {
    for (int i = 0; i < kSize; ++i) {
        // The bottom cell alone tells whether a column is empty, because fillColumns has just
        // closed the gaps in every column.
        if (getStarData(0, i)) continue;
        int j = i + 1;
        while (j < kSize && !getStarData(0, j)) ++j;
        // No filled column is left to the right, so there is nothing to pull in. With columns 0, 3
        // and 4 filled, column 3 moves to 1 and 4 to 2, and the later passes stop here.
        if (j >= kSize) continue;
        for (int row = 0; row < kSize; ++row) {
            StarData*& from = starGrid_[static_cast<size_t>(row * kSize + j)];
            if (!from) continue;
            // The record's column and its slot must change together, since other methods work out
            // the slot from row and col.
            from->col = i;
            if (from->star) pendingStars_.push_back(from->star);
            starGrid_[static_cast<size_t>(row * kSize + i)] = from;
            from = nullptr;
        }
    }
    if (pendingStars_.empty()) {
        checkGameIsOver();
        return;
    }
    StarNode* carrier = pendingStars_.back();
    carrier->setActionEndCallback([this] { checkGameIsOver(); });
    startPending(std::move(pendingStars_), carrier);
}

void GameEngine::startPending(std::vector<StarNode*> nodes, StarNode* carrier) {
    // The pending list is empty again before any node moves, and the carrier starts last: a node
    // whose animation ends at once then runs the next step with the board already settled.
    pendingStars_.clear();
    for (StarNode* node : nodes) {
        if (node != carrier) node->onDataChange();
    }
    carrier->onDataChange();
}

// ---------------------------------------------------------------- building and restoring

void GameEngine::deleteBoard() {
    // The leftover stars of an end-of-board sequence still under way belong to the old board;
    // their nodes go with it, so none of them may lead the new board's first fall.
    pendingStars_.clear();
    for (StarData*& d : starGrid_) {
        delete d;
        d = nullptr;
    }
    starGrid_.assign(kCells, nullptr);
    isAllClear_ = false;
    destroyedNum_ = 0;
}

void GameEngine::resetData(bool replay) {
    deleteBoard();
    const int mode = GameModeSource::get();
    std::mt19937 twister = RandomSources::freshTwister();

    std::vector<int> permutation = {0, 1, 2, 3};
    MYGAMESAPCE::shuffleInPlace(permutation, twister);

    std::vector<int> weights;
    const int level = gameLogic_ ? gameLogic_->level() : 1;
    if (level <= 8) {
        // Level 1 reads the first row and level 8 the last; anything below 1 is treated as level
        // 1. The shuffled permutation decides which colour gets which of the four weights.
        const int* row = kLevelWeights[std::max(level, 1) - 1];
        for (int k = 0; k < 4; ++k) MYGAMESAPCE::addWeightVt(weights, permutation[k], row[k]);
    } else if (replay) {
        for (int colour = 0; colour < 4; ++colour)
            MYGAMESAPCE::addWeightVt(weights, colour, kReplayWeights[colour]);
    }

    std::mt19937& shared = RandomSources::shared();
    // These draws come from the shared generator in a fixed order: chest row, chest column, then a
    // coin count for each row. Reordering them changes the board that a given generator state
    // leads to.
    const int chestRow = RandomSources::uniformInt(shared, 0, kSize - 1);
    const int chestCol = RandomSources::uniformInt(shared, 0, kSize - 1);

    for (int row = 0; row < kSize; ++row) {
        const int coins = RandomSources::uniformInt(shared, 3, 6);
        std::vector<int> picks = MYGAMESAPCE::myRandomInt(0, kSize - 1, coins);
        // Sorted so that one index can walk the picks in step with the columns.
        std::sort(picks.begin(), picks.end());
        size_t next = 0;
        for (int col = 0; col < kSize; ++col) {
            auto* d = new StarData(row, col, 0);
            if (row == chestRow && col == chestCol) {
                // The chest does not take a coin pick: one at its column stays pending.
                d->isChest = true;
            } else if (next < picks.size() && picks[next] == col) {
                d->isCoin = true;
                ++next;
            }
            if (!weights.empty()) {
                d->color = static_cast<unsigned>(MYGAMESAPCE::randIntVt(weights));
            } else {
                // Reached past level 8 outside a replay, where no weights were added. With mode 5,
                // a draw of 0.73 gives 3.65 and so colour 3.
                d->color = static_cast<unsigned>(
                    std::floor(RandomSources::uniformReal64(twister) * static_cast<double>(mode)));
            }
            starGrid_[static_cast<size_t>(row * kSize + col)] = d;
        }
    }
}

void GameEngine::initData(const int* cells) {
    // No saved cells means a fresh board, built as for a first try and not as a replay.
    if (!cells) {
        resetData(false);
        return;
    }
    deleteBoard();
    for (int index = 0; index < kCells; ++index) {
        const int code = cells[index];
        // A negative code is an empty cell. Otherwise the last digit is the colour and the tens
        // give the kind: 3 is a plain star of colour 3, 13 the same with a coin, 23 with a chest.
        if (code < 0) continue;
        auto* d = new StarData(index / kSize, index % kSize, static_cast<unsigned>(code % 10));
        d->isCoin = code >= 10 && code < 20;
        d->isChest = code >= 20 && code < 30;
        starGrid_[static_cast<size_t>(index)] = d;
    }
}

// The reverse of the decoding in initData. It holds only while colours stay below 10, as a larger
// one would run into the tens.
int GameEngine::cellCode(const StarData& d) {
    const int colour = static_cast<int>(d.color);
    if (d.isCoin) return colour + 10;
    if (d.isChest) return colour + 20;
    return colour;
}

// The caller provides room for kCells ints. The order is the one initData reads, so a saved array
// restores the same board.
void GameEngine::getSaveData(int* cells) const {
    for (int index = 0; index < kCells; ++index) {
        const StarData* d = starGrid_[static_cast<size_t>(index)];
        cells[index] = d ? cellCode(*d) : -1;
    }
}

void GameEngine::shuffleData() {
    std::vector<int> occupied;
    for (int index = 0; index < kCells; ++index) {
        if (starGrid_[static_cast<size_t>(index)]) occupied.push_back(index);
    }
    // Stars trade places only among occupied cells, so the outline of the board stays the same and
    // empty cells stay empty.
    std::vector<int> targets = occupied;
    std::mt19937 twister = RandomSources::freshTwister();
    MYGAMESAPCE::shuffleInPlace(targets, twister);

    for (size_t i = 0; i < occupied.size(); ++i) {
        const int a = occupied[i];
        const int b = targets[i];
        if (a == b) continue;
        std::swap(starGrid_[static_cast<size_t>(a)], starGrid_[static_cast<size_t>(b)]);
        // Both cells are occupied, so neither record is null. A star may be swapped more than
        // once; its position is rewritten each time from the index, 37 giving row 3, column 7.
        for (int index : {a, b}) {
            StarData* d = starGrid_[static_cast<size_t>(index)];
            d->row = index / kSize;
            d->col = index % kSize;
        }
    }

    // The star now in the first occupied cell carries the end check, even if it has not changed
    // place. Without a node there the check runs at once.
    StarNode* carrier = occupied.empty() ? nullptr : starGrid_[static_cast<size_t>(occupied[0])]->star;
    if (!carrier) {
        checkGameIsOver();
        return;
    }
    carrier->setActionEndCallback([this] { checkGameIsOver(); });
    for (int index : occupied) {
        StarNode* node = starGrid_[static_cast<size_t>(index)]->star;
        if (node && node != carrier) node->moveToNewPos();
    }
    carrier->moveToNewPos();
}

// ---------------------------------------------------------------- end of board

void GameEngine::checkGameIsOver() {
    // A cell's group counts exactly when it has a same-coloured orthogonal neighbour, so one pass
    // over neighbouring pairs answers "is any group left" without a flood fill per cell. The search
    // state is reset as a group search would (hint stopped, marks cleared).
    findSameStarNum(nullptr);
    // Play goes on, and the listener is told so with false. The records are left as they are.
    if (hasRemovableGroup()) {
        if (checkCallback_) checkCallback_(false);
        return;
    }

    StarNode* first = nullptr;
    for (StarData*& d : starGrid_) {
        if (!d) continue;
        if (StarNode* node = d->star) {
            if (!first) first = node;
            // The nodes outlive their records, because they still have to blink and pop. Each must
            // drop its record before that is deleted below.
            node->forgetData();
            pendingStars_.push_back(node);
        }
        delete d;
        d = nullptr;
    }

    isAllClear_ = pendingStars_.empty();
    // Called with false while leftover stars remain; finishBonus calls it again with true after
    // they have popped. A cleared board passes true here and has no pop sequence.
    gameLogic_->callSetOverSocre(isAllClear_);
    if (isAllClear_) return;

    for (StarNode* node : pendingStars_) node->setIsEndPop(true);
    std::mt19937 twister = RandomSources::freshTwister();
    MYGAMESAPCE::shuffleInPlace(pendingStars_, twister);

    // Blinks start once the pop order is settled; the first star's blink starts the bonus sequence.
    const std::vector<StarNode*> blinking = pendingStars_;
    for (StarNode* node : blinking) {
        if (node != first) node->runEndBlink(nullptr);
    }
    // The first star starts blinking last, so the others are already blinking if its callback
    // comes at once.
    first->runEndBlink([this] { destroySocre(0); });
}

void GameEngine::finishBonus() {
    pendingStars_.clear();
    gameLogic_->callSetOverSocre(true);
}

// Pops the leftover stars one by one while there is bonus left. With seven stars and the bonus
// reaching 0 at i = 4, stars 0 to 3 go in turn and 4, 5 and 6 burst together.
void GameEngine::destroySocre(int i) {
    if (i < 0 || i >= static_cast<int>(pendingStars_.size())) {
        finishBonus();
        return;
    }
    const int bonus = gameLogic_->reduceAddSorce(i);
    BoardSound::play("pop_star.mp3");
    if (bonus != 0) {
        // The next star waits for this one's callback, and with it the next cut in the bonus.
        pendingStars_[static_cast<size_t>(i)]->onDestory([this, i] { destroySocre(i + 1); });
        return;
    }
    // The bonus is gone: the rest burst together, and the last one to go ends the board.
    const std::vector<StarNode*> rest(pendingStars_.begin() + i, pendingStars_.end());
    // Set before any of them starts. `rest` is a copy because finishBonus empties pendingStars_,
    // possibly while the loop below is still running.
    rest.back()->setActionEndCallback([this] { finishBonus(); });
    for (StarNode* node : rest) node->onDestory(StarNode::Callback{});
}

bool GameEngine::hasRemovableGroup() const {
    for (int row = 0; row < kSize; ++row) {
        for (int col = 0; col < kSize; ++col) {
            const StarData* d = getStarData(row, col);
            if (!d) continue;
            // Looking only right and up is enough: each neighbouring pair is met once, from its
            // left or lower star.
            const StarData* right = col + 1 < kSize ? getStarData(row, col + 1) : nullptr;
            const StarData* above = row + 1 < kSize ? getStarData(row + 1, col) : nullptr;
            if ((right && right->color == d->color) || (above && above->color == d->color)) return true;
        }
    }
    return false;
}

// Gives 0 when no group is larger than getSameNum. Each star starts a full search, so a running
// hint is stopped and the marks left behind are those of the last star searched.
int GameEngine::largestGroupSize() {
    const int sameNum = gameLogic_->getSameNum();
    int largest = 0;
    for (StarData* d : starGrid_) {
        if (!d) continue;
        const int n = findSameStarNum(d);
        if (n > sameNum) largest = std::max(largest, n);
    }
    return largest;
}

bool GameEngine::checkGameAlmostOver() {
    if (starGrid_.empty() || destroyedNum_ <= kAlmostOverRemoved) return false;
    // With no group large enough, the estimate still counts one star.
    const int m = std::max(1, largestGroupSize());
    // In 64 bits: a restored score may stand near the int maximum.
    const std::int64_t estimate = std::int64_t{GameLogic::getAllSocre(m)} +
                                  10 * (kCells - destroyedNum_) + gameLogic_->score();
    // The estimate adds the largest group's score, 10 for each star still on the board and the
    // score so far. With 90 stars removed, the middle part is 10 * (100 - 90) = 100.
    return estimate < gameLogic_->getCurLvPassSocre();
}

// ---------------------------------------------------------------- hint and theme

void GameEngine::runHintAct() {
    if (isHinting_) return;
    const int sameNum = gameLogic_->getSameNum();
    StarData* best = nullptr;
    int bestSize = 0;
    for (StarData* d : starGrid_) {
        if (!d) continue;
        const int n = findSameStarNum(d);
        // The strict comparison keeps the first of several equally large groups, in board order
        // from the bottom row.
        if (n > sameNum && n > bestSize) {
            bestSize = n;
            best = d;
        }
    }
    if (!best) return;
    // The loop left the marks on the last star it looked at, so the chosen group has to be
    // searched again before its nodes are started.
    findSameStarNum(best);
    for (StarData* d : starGrid_) {
        if (d && d->isSelected && d->star) d->star->runHintAct();
    }
    isHinting_ = true;
}

void GameEngine::clearHintAct() {
    if (!isHinting_) return;
    isHinting_ = false;
    // All nodes are told to stop, since no list of the hinted ones is kept.
    for (StarData* d : starGrid_) {
        if (d && d->star) d->star->stopHintAct();
    }
}

void GameEngine::updateStarTheme() {
    for (StarData* d : starGrid_) {
        if (d && d->star) d->star->updateColorIdx();
    }
}
