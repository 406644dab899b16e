// The run in progress and its scoring rules: group points, level targets, end-of-board bonus.
#pragma once

#include <functional>
#include <memory>

#include "board/LevelData.h"

class GameLogic {
public:
    static constexpr int kFullBonus = 2500;

    // (bonus still available, whether it has just been paid)
    using ScoreCallback = std::function<void(int bonus, bool final)>;

    GameLogic();

    // A new run: level 1, score 0, every cell empty, full bonus.
    void reset();
    void setNextLevel();
    // Replaying the same level.
    void resetAddSorce();

    // A group counts when its size is greater than this, so two or more stars.
    int getSameNum() const { return 1; }
    // 5 x n^2; a negative n counts as 0.
    static int getAllSocre(int n);
    // Adds a removed group's points; returns the new score (which stops at the int maximum).
    int setCurSocre(int n);

    // Target for the run's score at a level, for the current game mode. Targets beyond the int
    // range (from level 5,851, or 357,923 in the easy mode) stay at the int maximum.
    static int getLvPassSocre(int level);
    static int getLvPassSocre(int level, int gameMode);
    int getCurLvPassSocre() const { return getLvPassSocre(levelData_->level); }
    bool isPassLv() const { return levelData_->score >= getCurLvPassSocre(); }

    // One step of the bonus countdown before the i-th leftover star pops; returns the new bonus.
    int reduceAddSorce(int i);
    // Reports the bonus; on `final` adds it to the score.
    void callSetOverSocre(bool final);

    void setScoreCallback(ScoreCallback callback) { scoreCallback_ = std::move(callback); }

    LevelData& levelData() { return *levelData_; }
    const LevelData& levelData() const { return *levelData_; }
    int level() const { return levelData_->level; }
    int score() const { return levelData_->score; }
    int bonusScore() const { return bonusScore_; }

private:
    void report(bool final);

    std::unique_ptr<LevelData> levelData_;
    int bonusScore_ = kFullBonus;
    ScoreCallback scoreCallback_;
};
