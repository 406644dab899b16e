// Scoring, level targets and the shrinking end-of-board bonus.
#include "board/GameLogic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/GameModeSource.h"

namespace {

// The targets in closed form: a saved record may name any level up to the int maximum, and
// stepping there one level at a time would take seconds and overflow long before.

// Normal mode from level 5: steps start at 2300 and change by -700, +300, +300, +600 over each
// run of four levels (the first change at level 5), so every four steps grow by 500 in all.
constexpr std::int64_t normalModeTarget(std::int64_t level) {
    constexpr std::int64_t kFirst[] = {1000, 2400, 4100, 6400};
    if (level <= 4) return kFirst[level - 1];
    // How far the step has moved since its run of four began, after each change of the run.
    constexpr std::int64_t kWithinRun[] = {-700, -400, -100, 500};
    const std::int64_t steps = level - 4;
    const std::int64_t runs = steps / 4;  // complete runs
    const std::int64_t rest = steps % 4;  // steps of the run under way
    // Sum over all steps of how far each lies from 2300: run q adds 4 x 500q - 700.
    std::int64_t moved = 2000 * (runs * (runs - 1) / 2) - 700 * runs + 500 * runs * rest;
    for (std::int64_t r = 0; r < rest; ++r) moved += kWithinRun[r];
    return 6400 + 2300 * steps + moved;
}

// Easy mode from level 8: steps 3000, 3200, ..., 5800 (fifteen of them), then 6000 each.
constexpr std::int64_t easyModeTarget(std::int64_t level) {
    constexpr std::int64_t kFirst[] = {1000, 2500, 4500, 6000, 8000, 10000, 12500};
    if (level <= 7) return kFirst[level - 1];
    constexpr std::int64_t kRisingSteps = 15;
    const std::int64_t steps = level - 7;
    if (steps <= kRisingSteps) return 12500 + 3000 * steps + 100 * steps * (steps - 1);
    return 12500 + 66000 + 6000 * (steps - kRisingSteps);
}

// Every step is positive, so targets only rise: past this level both modes are above the int
// maximum and the level itself need not be looked at.
constexpr int kLevelBeyondEveryTarget = 1'000'000;
static_assert(normalModeTarget(kLevelBeyondEveryTarget) > std::numeric_limits<int>::max());
static_assert(easyModeTarget(kLevelBeyondEveryTarget) > std::numeric_limits<int>::max());

int saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Scores restored from a save may lie anywhere in int; they stop at its ends.
int addSaturated(int score, int points) { return saturated(std::int64_t{score} + points); }

}  // namespace

GameLogic::GameLogic() : levelData_(std::make_unique<LevelData>()) {}

void GameLogic::reset() {
    levelData_ = std::make_unique<LevelData>();
    bonusScore_ = kFullBonus;
}

void GameLogic::setNextLevel() {
    // A restored record may already stand at the last level there is; it stays there.
    if (levelData_->level < std::numeric_limits<int32_t>::max()) levelData_->level += 1;
    bonusScore_ = kFullBonus;
}

void GameLogic::resetAddSorce() { bonusScore_ = kFullBonus; }

int GameLogic::getAllSocre(int n) {
    const std::int64_t size = std::max(n, 0);
    return saturated(5 * size * size);
}

int GameLogic::setCurSocre(int n) {
    levelData_->score = addSaturated(levelData_->score, getAllSocre(n));
    return levelData_->score;
}

int GameLogic::getLvPassSocre(int level) { return getLvPassSocre(level, GameModeSource::get()); }

int GameLogic::getLvPassSocre(int level, int gameMode) {
    if (level < 1) return 0;
    const std::int64_t target = gameMode == GameModeSource::kNormal
                                    ? normalModeTarget(std::min(level, kLevelBeyondEveryTarget))
                                    : easyModeTarget(std::min(level, kLevelBeyondEveryTarget));
    return saturated(target);
}

int GameLogic::reduceAddSorce(int i) {
    if (bonusScore_ != 0) {
        const std::int64_t cut = std::max<std::int64_t>(0, 75 * std::int64_t{i} + 50);
        bonusScore_ = static_cast<int>(std::max<std::int64_t>(0, bonusScore_ - cut));
    }
    report(false);
    return bonusScore_;
}

void GameLogic::callSetOverSocre(bool final) {
    if (final) levelData_->score = addSaturated(levelData_->score, bonusScore_);
    report(final);
}

void GameLogic::report(bool final) {
    if (scoreCallback_) scoreCallback_(bonusScore_, final);
}
