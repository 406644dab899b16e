// A run of the bot: new boards, taps chosen by the policy, pass or fail by the real targets.
#include "BotRunner.h"

#include <memory>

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
    const int mode = options.mode;
    GameModeSource::set([mode] { return mode; });
}

BotRunner::~BotRunner() {
    RandomSources::setSeedSource(nullptr);
    RandomSources::setSharedGenerator(nullptr);
    GameModeSource::set(nullptr);
}

BotRunResult BotRunner::playRun() {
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
