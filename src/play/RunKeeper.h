// The play screen's run on disk: the board saved as its moves settle, and what a move earned.
// Owns the credit a move waits for (its coin stars' gems, the hammer it used) and the save file.
#pragma once

#include <functional>

#include "engine/services/FileUtils.h"

class GameEngine;
class GameLogic;

// A move counts once its board is on disk: the board is written as it stands, then the gems of
// its coin stars and the hammer it used are credited. A save that fails keeps them for the next
// one, so neither ever runs ahead of the saved board and a kill loses at most the move in flight,
// whole. A detached run (the screen opened alone, for a look) neither reads nor writes the
// player's saved run. Main thread only.
class RunKeeper {
public:
    // `onStockChanged` runs when a spent hammer leaves the booster stock.
    RunKeeper(GameEngine& engine, GameLogic& logic, bool keepsSave,
              std::function<void()> onStockChanged);

    bool keepsSave() const { return keepsSave_; }
    // The saved run into the scoring's record; false without one (or when detached).
    bool read();
    // The run as it stands, written whole or not at all.
    bool write(zen::FileUtils::Sync sync = zen::FileUtils::Sync::Atomic);
    // The board written, then what its move earned credited (kept for the next save on failure).
    void commitBoard(zen::FileUtils::Sync sync = zen::FileUtils::Sync::Atomic);
    void payPendingMove();
    // A passed board: the next level with the score and its bonus, and no cells, so a restart
    // deals the next level's board, as the reward popup's close would have.
    bool saveNextLevel();
    // On the program's leaving: saves the board unless a removal is under way or the board has
    // ended (the last save then holds what a restart should find).
    void saveIfSettled();
    void deleteSave();

    // A removal starts; its coin stars' gems wait for its board.
    void startMove(int coins);
    // The hammer is spent with its removal, once that board is saved.
    void spendHammerWithMove() { pendingHammer_ = true; }
    void moveSettled() { moveInFlight_ = false; }
    // The end-of-board bonus has begun: nothing later is a move of this board.
    void markBoardOver() { boardOver_ = true; }
    bool isBoardOver() const { return boardOver_; }
    // A new board is dealt.
    void startBoard();

private:
    GameEngine& engine_;
    GameLogic& logic_;
    bool keepsSave_;
    std::function<void()> onStockChanged_;
    int pendingCoins_ = 0;
    bool pendingHammer_ = false;
    bool moveInFlight_ = false;
    bool boardOver_ = false;
};
