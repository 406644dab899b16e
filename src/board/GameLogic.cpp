// Scoring, level targets and the shrinking end-of-board bonus.
#include "board/GameLogic.h"

#include <algorithm>

#include "board/GameModeSource.h"

GameLogic::GameLogic() : levelData_(std::make_unique<LevelData>()) {}

void GameLogic::reset() {
    levelData_ = std::make_unique<LevelData>();
    bonusScore_ = kFullBonus;
}

void GameLogic::setNextLevel() {
    levelData_->level += 1;
    bonusScore_ = kFullBonus;
}

void GameLogic::resetAddSorce() { bonusScore_ = kFullBonus; }

int GameLogic::getAllSocre(int n) {
    n = std::max(n, 0);
    return 5 * n * n;
}

int GameLogic::setCurSocre(int n) {
    levelData_->score += getAllSocre(n);
    return levelData_->score;
}

int GameLogic::getLvPassSocre(int level) { return getLvPassSocre(level, GameModeSource::get()); }

int GameLogic::getLvPassSocre(int level, int gameMode) {
    if (level < 1) return 0;
    if (gameMode == GameModeSource::kNormal) {
        static constexpr int kFirst[] = {1000, 2400, 4100, 6400};
        if (level <= 4) return kFirst[level - 1];
        // The step shrinks every fourth level and grows before it, so targets rise in waves.
        int target = 6400;
        int step = 2300;
        for (int i = 4; i <= level - 1; ++i) {
            if (i % 4 == 0) {
                step -= 700;
            } else if (i % 4 == 3) {
                step += 600;
            } else {
                step += 300;
            }
            target += step;
        }
        return target;
    }
    static constexpr int kFirst[] = {1000, 2500, 4500, 6000, 8000, 10000, 12500};
    if (level <= 7) return kFirst[level - 1];
    int target = 12500;
    int step = 3000;
    for (int i = 0; i < level - 7; ++i) {
        target += step;
        step = std::min(step, 5800) + 200;
    }
    return target;
}

int GameLogic::reduceAddSorce(int i) {
    if (bonusScore_ != 0) {
        const int cut = std::max(0, 75 * i + 50);
        bonusScore_ = std::max(0, bonusScore_ - cut);
    }
    report(false);
    return bonusScore_;
}

void GameLogic::callSetOverSocre(bool final) {
    if (final) levelData_->score += bonusScore_;
    report(final);
}

void GameLogic::report(bool final) {
    if (scoreCallback_) scoreCallback_(bonusScore_, final);
}
