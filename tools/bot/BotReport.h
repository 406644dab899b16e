// Sums up the bot's runs: levels reached, mean score and the pass rate of each level.
#pragma once

#include <string>
#include <vector>

#include "BotRunner.h"

class BotReport {
public:
    explicit BotReport(const BotOptions& options) : options_(options) {}

    void add(const BotRunResult& run);

    std::string table() const;
    std::string json() const;

    int runs() const { return static_cast<int>(levels_.size()); }
    int boards() const { return boards_; }

private:
    struct LevelStats {
        int attempts = 0;
        int passes = 0;
    };
    int percentileLevel(double q) const;
    double meanScore() const;

    BotOptions options_;
    std::vector<int> levels_;
    std::vector<long long> scores_;
    std::vector<LevelStats> perLevel_;
    int boards_ = 0;
    long long taps_ = 0;
};
