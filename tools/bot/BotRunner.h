// Plays whole runs headless on the real board rules, level after level, with instant star nodes.
// Each run draws only from sources seeded by (seed, run index), so runs can be played on any
// thread in any order and the report stays the same.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "BotPolicy.h"

struct BotOptions {
    int runs = 100;
    int mode = 4;
    BotPolicyKind policy = BotPolicyKind::Greedy;
    std::uint32_t seed = 1;
    int maxLevel = 100;
    int threads = 0;  // 0: one per core
};

struct BotRunResult {
    int levelReached = 1;  // the last level played
    int score = 0;
    int boards = 0;
    int taps = 0;
    std::vector<bool> passed;  // passed[i]: whether level i + 1 was passed
};

class BotRunner {
public:
    // Installs the runner's random sources on the calling thread; the game mode is the caller's.
    explicit BotRunner(const BotOptions& options);
    ~BotRunner();
    BotRunner(const BotRunner&) = delete;
    BotRunner& operator=(const BotRunner&) = delete;

    // One run from level 1 until a level is failed or the last level is passed.
    BotRunResult playRun(int runIndex);

    // Every run of the options, spread over worker threads, in run order, in the options' mode.
    static std::vector<BotRunResult> playAll(const BotOptions& options);

private:
    BotOptions options_;
    std::mt19937 seeds_;
    std::mt19937 shared_;
    std::mt19937 policyRng_;
    BotPolicy policy_;
};
