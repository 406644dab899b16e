// Move choice for the bot; every evaluation plays the real board rules on a scratch board.
#include "BotPolicy.h"

#include <algorithm>
#include <array>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/StarData.h"

namespace {

// The bonus paid for `left` stars left over when a board ends.
int bonusFor(int left) {
    GameLogic logic;
    for (int i = 0; i < left; ++i) {
        if (logic.reduceAddSorce(i) == 0) break;
    }
    return logic.bonusScore();
}

// Plays the largest group until the board ends on a copy of `codes`; returns the points it makes,
// the bonus included.
int greedyRollout(const std::array<int, GameEngine::kCells>& codes) {
    GameLogic logic;
    bool ended = true;
    GameEngine sim(&logic, [&ended](bool boardEnded) { ended = boardEnded; });
    sim.initData(codes.data());
    int points = 0;
    for (;;) {
        const std::vector<BotGroup> options = BotPolicy::groups(sim);
        if (options.empty()) return points + bonusFor(sim.starCount());
        const BotGroup best = *std::max_element(
            options.begin(), options.end(),
            [](const BotGroup& a, const BotGroup& b) { return a.size < b.size; });
        const int starsBefore = sim.starCount();
        sim.findSameStarNum(sim.getStarData(best.index));
        ended = true;
        sim.destroySelectedStars(nullptr);
        points += GameLogic::getAllSocre(best.size);
        // Without nodes the check runs at once: `ended` stays true only when no group is left.
        if (ended) return points + bonusFor(starsBefore - best.size);
    }
}

}  // namespace

bool BotPolicy::parse(const std::string& name, BotPolicyKind* out) {
    if (name == "random") *out = BotPolicyKind::Random;
    else if (name == "greedy") *out = BotPolicyKind::Greedy;
    else if (name == "lookahead") *out = BotPolicyKind::Lookahead;
    else return false;
    return true;
}

const char* BotPolicy::name(BotPolicyKind kind) {
    switch (kind) {
        case BotPolicyKind::Random: return "random";
        case BotPolicyKind::Greedy: return "greedy";
        case BotPolicyKind::Lookahead: return "lookahead";
    }
    return "?";
}

std::vector<BotGroup> BotPolicy::groups(GameEngine& engine) {
    // A read-only flood fill over the colours, so looking at the options leaves the board's
    // selection marks alone.
    std::vector<BotGroup> found;
    std::array<bool, GameEngine::kCells> seen{};
    std::array<int, GameEngine::kCells> stack{};
    for (int index = 0; index < GameEngine::kCells; ++index) {
        const StarData* d = engine.getStarData(index);
        if (!d || seen[static_cast<size_t>(index)]) continue;
        int size = 0;
        int top = 0;
        stack[static_cast<size_t>(top++)] = index;
        seen[static_cast<size_t>(index)] = true;
        while (top > 0) {
            const int at = stack[static_cast<size_t>(--top)];
            ++size;
            const int row = at / GameEngine::kSize;
            const int col = at % GameEngine::kSize;
            const int neighbours[4][2] = {{row - 1, col}, {row + 1, col}, {row, col + 1}, {row, col - 1}};
            for (const auto& n : neighbours) {
                if (n[0] < 0 || n[0] >= GameEngine::kSize || n[1] < 0 || n[1] >= GameEngine::kSize) continue;
                const int next = n[0] * GameEngine::kSize + n[1];
                const StarData* o = engine.getStarData(next);
                if (!o || seen[static_cast<size_t>(next)] || o->color != d->color) continue;
                seen[static_cast<size_t>(next)] = true;
                stack[static_cast<size_t>(top++)] = next;
            }
        }
        if (size > 1) found.push_back({index, size});
    }
    return found;
}

int BotPolicy::choose(GameEngine& engine, int level, int score) {
    const std::vector<BotGroup> options = groups(engine);
    if (options.empty()) return -1;
    switch (kind_) {
        case BotPolicyKind::Random: {
            std::uniform_int_distribution<size_t> pick(0, options.size() - 1);
            return options[pick(rng_)].index;
        }
        case BotPolicyKind::Greedy:
            return std::max_element(options.begin(), options.end(),
                                    [](const BotGroup& a, const BotGroup& b) { return a.size < b.size; })
                ->index;
        case BotPolicyKind::Lookahead:
            return lookahead(engine, options, level, score);
    }
    return -1;
}

int BotPolicy::lookahead(GameEngine& engine, const std::vector<BotGroup>& candidates, int /*level*/,
                         int /*score*/) {
    // One ply over the largest candidates, each judged by a greedy playout of the board that
    // follows; a small search that already beats plain greed by keeping big groups together.
    constexpr size_t kWidth = 8;
    std::vector<BotGroup> ranked = candidates;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const BotGroup& a, const BotGroup& b) { return a.size > b.size; });
    if (ranked.size() > kWidth) ranked.resize(kWidth);

    std::array<int, GameEngine::kCells> codes{};
    engine.getSaveData(codes.data());
    int bestIndex = ranked.front().index;
    int bestValue = -1;
    for (const BotGroup& candidate : ranked) {
        GameLogic logic;
        bool ended = true;
        GameEngine sim(&logic, [&ended](bool boardEnded) { ended = boardEnded; });
        sim.initData(codes.data());
        const int starsBefore = sim.starCount();
        sim.findSameStarNum(sim.getStarData(candidate.index));
        sim.destroySelectedStars(nullptr);
        int value = GameLogic::getAllSocre(candidate.size);
        if (ended) {
            value += bonusFor(starsBefore - candidate.size);
        } else {
            std::array<int, GameEngine::kCells> after{};
            sim.getSaveData(after.data());
            value += greedyRollout(after);
        }
        if (value > bestValue) {
            bestValue = value;
            bestIndex = candidate.index;
        }
    }
    return bestIndex;
}
