// The bot: same seed, same report; levels pass and fail by the real targets.
#include <gtest/gtest.h>

#include "board/GameLogic.h"
#include "board/GameModeSource.h"
#include "bot/BotReport.h"
#include "bot/BotRunner.h"

namespace {

// Plays bot games and compares whole reports as JSON text, so a difference in any reported number
// shows up. Reports must depend on the options and the seed but not on the thread count, which
// means results have to reach the report in a fixed order. Single runs are then checked against
// the real level targets.
std::string reportFor(const BotOptions& options) {
    BotReport report(options);
    for (const BotRunResult& run : BotRunner::playAll(options)) report.add(run);
    return report.json();
}

TEST(BotRunnerTest, TheSameSeedGivesTheSameReportOnAnyNumberOfThreads) {
    for (BotPolicyKind policy : {BotPolicyKind::Random, BotPolicyKind::Greedy}) {
        BotOptions options;
        options.runs = 6;
        options.policy = policy;
        options.seed = 42;
        options.threads = 1;
        const std::string single = reportFor(options);
        EXPECT_EQ(reportFor(options), single) << BotPolicy::name(policy);
        options.threads = 4;
        EXPECT_EQ(reportFor(options), single) << BotPolicy::name(policy);
        BotOptions other = options;
        other.seed = 43;
        EXPECT_NE(reportFor(options), reportFor(other)) << BotPolicy::name(policy);
    }
}

TEST(BotRunnerTest, RunsEndOnTheFirstFailedLevelOrAtTheLastLevel) {
    for (int mode : {4, 5}) {
        BotOptions options;
        options.runs = 1;
        options.mode = mode;
        options.maxLevel = 6;
        options.policy = BotPolicyKind::Lookahead;
        // Keeps the global mode equal to options.mode, the same mode the target below is computed
        // with.
        GameModeSource::set([mode] { return mode; });
        BotRunner runner(options);
        for (int i = 0; i < 3; ++i) {
            const BotRunResult run = runner.playRun(i);
            ASSERT_EQ(static_cast<int>(run.passed.size()), run.levelReached);
            for (int level = 1; level < run.levelReached; ++level) EXPECT_TRUE(run.passed[level - 1]);
            const int target = GameLogic::getLvPassSocre(run.levelReached, mode);
            // The score carries over between levels, so the final total is compared with the
            // target of the last level reached. A run that ends on a passed level must have
            // stopped at maxLevel, here 6.
            EXPECT_EQ(run.passed.back(), run.score >= target);
            if (run.passed.back()) {
                EXPECT_EQ(run.levelReached, options.maxLevel);
            }
            EXPECT_EQ(run.boards, run.levelReached);
        }
        GameModeSource::set(nullptr);
    }
}

}  // namespace
