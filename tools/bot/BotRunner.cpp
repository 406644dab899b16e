// A run of the bot: new boards, taps chosen by the policy, pass or fail by the real targets.
#include "BotRunner.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/GameModeSource.h"
#include "board/InstantStar.h"
#include "board/RandomSources.h"

BotRunner::BotRunner(const BotOptions& options)
    : options_(options),
      seeds_(options.seed),
      shared_(options.seed ^ 0x9E3779B9u),
      policyRng_(options.seed + 17u),
      policy_(options.policy, policyRng_) {
    RandomSources::setSeedSource([this] { return static_cast<std::uint32_t>(seeds_()); });
    RandomSources::setSharedGenerator(&shared_);
}

BotRunner::~BotRunner() {
    RandomSources::setSeedSource(nullptr);
    RandomSources::setSharedGenerator(nullptr);
}

BotRunResult BotRunner::playRun(int runIndex) {
    std::seed_seq seq{options_.seed, static_cast<std::uint32_t>(runIndex)};
    std::uint32_t streams[3];
    seq.generate(std::begin(streams), std::end(streams));
    seeds_.seed(streams[0]);
    shared_.seed(streams[1]);
    policyRng_.seed(streams[2]);

    BotRunResult result;
    GameLogic logic;
    bool boardOver = false;
    logic.setScoreCallback([&boardOver](int, bool final) {
        if (final) boardOver = true;
    });
    GameEngine engine(&logic, nullptr);

    for (;;) {
        engine.resetData(false);
        ++result.boards;
        // The scene owns star nodes in the game; here the runner does, one set per board.
        std::vector<std::unique_ptr<InstantStar>> nodes;
        for (StarData* d : engine.grid()) nodes.push_back(std::make_unique<InstantStar>(d));

        boardOver = false;
        while (!boardOver) {
            const int cell = policy_.choose(engine, logic.level(), logic.score());
            if (cell < 0) {
                // Cannot happen on the real rules: the end-of-board check runs after every tap.
                break;
            }
            engine.findSameStarNum(engine.getStarData(cell));
            engine.destroySelectedStars([&logic](int n, bool) { logic.setCurSocre(n); });
            ++result.taps;
        }

        const bool passed = logic.isPassLv();
        result.passed.push_back(passed);
        result.levelReached = logic.level();
        result.score = logic.score();
        if (!passed || logic.level() >= options_.maxLevel) break;
        logic.setNextLevel();
    }
    return result;
}

std::vector<BotRunResult> BotRunner::playAll(const BotOptions& options) {
    // The mode is one setting for the whole process, so it is set once, before any worker starts.
    const int mode = options.mode;
    GameModeSource::set([mode] { return mode; });
    std::vector<BotRunResult> results(static_cast<size_t>(options.runs));
    int threads = options.threads > 0 ? options.threads
                                      : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, options.runs);
    auto work = [&options, &results, threads](int first) {
        BotRunner runner(options);
        for (int run = first; run < options.runs; run += threads)
            results[static_cast<size_t>(run)] = runner.playRun(run);
    };
    if (threads == 1) {
        work(0);
    } else {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) workers.emplace_back(work, t);
        for (std::thread& worker : workers) worker.join();
    }
    GameModeSource::set(nullptr);
    return results;
}
