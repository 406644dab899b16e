// Sums up the bot's runs: levels reached, mean score and the pass rate of each level.
#pragma once

#include <string>
#include <vector>

#include "BotRunner.h"

class BotReport {
public:
    struct LevelStats {
        int attempts = 0;  // runs that played the level
        int passes = 0;
    };

    explicit BotReport(const BotOptions& options) : options_(options) {}

    void add(const BotRunResult& run);

    std::string table() const;
    std::string json() const;

    int runs() const { return static_cast<int>(levels_.size()); }
    int boards() const { return boards_; }
    const BotOptions& options() const { return options_; }
    int medianLevel() const { return percentileLevel(0.5); }
    // levels()[i] is level i + 1, up to the highest level any run played.
    const std::vector<LevelStats>& levels() const { return perLevel_; }

private:
    int percentileLevel(double q) const;
    double meanScore() const;

    BotOptions options_;
    std::vector<int> levels_;
    std::vector<long long> scores_;
    std::vector<LevelStats> perLevel_;
    int boards_ = 0;
    long long taps_ = 0;
};
