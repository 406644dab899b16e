// The play screen's run on disk: saving the board as moves settle and crediting what they earned.
#include "play/RunKeeper.h"

#include <utility>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "data/Economy.h"
#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "play/Star.h"
#include "ui/PopViewManage.h"

namespace {
constexpr const char* kLogTag = "fight";
}

RunKeeper::RunKeeper(GameEngine& engine, GameLogic& logic, bool keepsSave,
                     std::function<void()> onStockChanged)
    : engine_(engine),
      logic_(logic),
      keepsSave_(keepsSave),
      onStockChanged_(std::move(onStockChanged)) {}

bool RunKeeper::read() { return keepsSave_ && MYGAMESAPCE::readSaveData(logic_.levelData()); }

// Copies the engine's cells into the level record first, since the record is what goes to disk.
// False means either a failed write or a detached run.
bool RunKeeper::write(zen::FileUtils::Sync sync) {
    if (!keepsSave_) return false;
    LevelData& data = logic_.levelData();
    engine_.getSaveData(data.cells.data());
    return MYGAMESAPCE::writeSaveData(data, sync);
}

void RunKeeper::commitBoard(zen::FileUtils::Sync sync) {
    // A detached run skips the write but not the payment below, so its moves are still credited at
    // once.
    if (keepsSave_ && !write(sync)) {
        zen::logWarn(kLogTag,
                     "the board was not saved; what its move earned is credited with "
                     "the next save");
        return;
    }
    payPendingMove();
}

void RunKeeper::payPendingMove() {
    if (pendingHammer_) {
        // Cleared before the callback runs, so a save started from there cannot spend the same
        // hammer again.
        pendingHammer_ = false;
        const int owned = MYGAMESAPCE::getSettingOptionInt(SettingOption::numItem_3);
        if (owned > 0) MYGAMESAPCE::setSettingOptionInt(SettingOption::numItem_3, owned - 1);
        if (onStockChanged_) onStockChanged_();
    }
    if (pendingCoins_ > 0) {
        // The exchange zeroes the credit before the gems are added and listeners are told. If a
        // 2-coin move failed to save and a 1-coin move then saves, 3 gems are paid here once.
        MYGAMESAPCE::gemsAdd(std::exchange(pendingCoins_, 0), Star::kCoinGemSource);
        zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
            PopViewManage::kEventUpdateGems);
    }
}

bool RunKeeper::saveNextLevel() {
    if (!keepsSave_) return false;
    // Works on a copy, so the board still on screen keeps its level, score and cells.
    GameLogic next;
    next.levelData() = logic_.levelData();
    next.setNextLevel();
    next.levelData().cells.fill(LevelData::kEmptyCell);
    return MYGAMESAPCE::writeSaveData(next.levelData(), zen::FileUtils::Sync::Atomic);
}

void RunKeeper::saveIfSettled() {
    if (moveInFlight_ || boardOver_) {
        zen::logInfo(kLogTag,
                     "leaving with a move under way or the board over: the run stays "
                     "as last saved");
        return;
    }
    // The program may not run again for a while: this one waits for the disk.
    commitBoard(zen::FileUtils::Sync::Durable);
}

void RunKeeper::deleteSave() {
    if (keepsSave_) MYGAMESAPCE::removeSaveData();
}

void RunKeeper::startMove(int coins) {
    moveInFlight_ = true;
    // Added, not assigned: coins from a move whose save failed may still be waiting.
    pendingCoins_ += coins;
}

void RunKeeper::startBoard() {
    // Only the board's state is reset; unpaid coins and a pending hammer carry over to the next
    // save.
    moveInFlight_ = false;
    boardOver_ = false;
}
