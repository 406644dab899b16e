// The bot's report as a text table or as JSON.
#include "BotReport.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include <nlohmann/json.hpp>

#include "board/GameLogic.h"

// Folds finished runs into totals and renders them as fixed-width text or as JSON. Adding a run
// stores its level and score and grows the per-level tallies to the longest run so far: a run that
// passes levels 1 and 2 and fails level 3 adds three attempts and two passes. The level spread and
// the mean are worked out afresh from the stored values at each rendering, so the order in which
// runs are added does not matter.
void BotReport::add(const BotRunResult& run) {
    levels_.push_back(run.levelReached);
    scores_.push_back(run.score);
    boards_ += run.boards;
    taps_ += run.taps;
    if (perLevel_.size() < run.passed.size()) perLevel_.resize(run.passed.size());
    for (size_t i = 0; i < run.passed.size(); ++i) {
        ++perLevel_[i].attempts;
        if (run.passed[i]) ++perLevel_[i].passes;
    }
}

int BotReport::percentileLevel(double q) const {
    if (levels_.empty()) return 0;
    std::vector<int> sorted = levels_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, with 0.5 added so that the cast rounds. For levels 2, 3, 5, 9 and q = 0.5 this
    // is 1.5 + 0.5 = 2, so the median is 5, the upper of the two middle values.
    const size_t at = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(at, sorted.size() - 1)];
}

double BotReport::meanScore() const {
    if (scores_.empty()) return 0.0;
    // The 0LL start value keeps the sum in long long; a plain 0 would add the scores up in int.
    return static_cast<double>(std::accumulate(scores_.begin(), scores_.end(), 0LL)) /
           static_cast<double>(scores_.size());
}

std::string BotReport::table() const {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "zintra-bot: %d runs, mode %d, policy %s, seed %u, max level %d\n",
                  runs(), options_.mode, BotPolicy::name(options_.policy), options_.seed,
                  options_.maxLevel);
    out += line;
    std::snprintf(line, sizeof line, "levels reached: min %d, median %d, max %d\n", percentileLevel(0),
                  percentileLevel(0.5), percentileLevel(1));
    out += line;
    std::snprintf(line, sizeof line, "mean score: %.1f   boards: %d   taps: %lld\n", meanScore(),
                  boards_, taps_);
    out += line;
    out += "level  target  attempts  passes  pass rate\n";
    for (size_t i = 0; i < perLevel_.size(); ++i) {
        const LevelStats& s = perLevel_[i];
        const int level = static_cast<int>(i) + 1;
        std::snprintf(line, sizeof line, "%5d  %6d  %8d  %6d  %8.1f%%\n", level,
                      GameLogic::getLvPassSocre(level, options_.mode), s.attempts, s.passes,
                      s.attempts ? 100.0 * s.passes / s.attempts : 0.0);
        out += line;
    }
    return out;
}

std::string BotReport::json() const {
    // The ordered variant keeps the keys in insertion order; the default json type would sort them
    // by name.
    nlohmann::ordered_json j;
    j["runs"] = runs();
    j["mode"] = options_.mode;
    j["policy"] = BotPolicy::name(options_.policy);
    j["seed"] = options_.seed;
    j["maxLevel"] = options_.maxLevel;
    j["levelsReached"] = {{"min", percentileLevel(0)},
                          {"median", percentileLevel(0.5)},
                          {"max", percentileLevel(1)}};
    j["meanScore"] = meanScore();
    j["boards"] = boards_;
    j["taps"] = taps_;
    // Made an array explicitly, so that a report without levels prints [] and not null.
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (size_t i = 0; i < perLevel_.size(); ++i) {
        const LevelStats& s = perLevel_[i];
        const int level = static_cast<int>(i) + 1;
        // The rate is a fraction here and a percentage in the table: 3 passes in 4 attempts give
        // 0.75 against 75.0%.
        levels.push_back({{"level", level},
                          {"target", GameLogic::getLvPassSocre(level, options_.mode)},
                          {"attempts", s.attempts},
                          {"passes", s.passes},
                          {"passRate", s.attempts ? static_cast<double>(s.passes) / s.attempts : 0.0}});
    }
    j["levels"] = levels;
    return j.dump(2) + "\n";
}
