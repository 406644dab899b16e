// Speed of the board rules: group search, a removal chain, generation, the end check, a playout.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bot/BotPolicy.h"
#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/InstantStar.h"
#include "board/RandomSources.h"

namespace {

// Times the board rules on boards that repeat from run to run. A benchmark first creates a
// SeededRandom, which points RandomSources at two generators with fixed seeds. Apart from the
// generation benchmark, which times resetData itself, they take a board from generatedBoard as
// cell codes and load it with initData. The removal benchmarks select a group with findSameStarNum
// and then call destroySelectedStars. The SeededRandom has to exist before a board is generated,
// or the seeds would have no effect on it.
struct SeededRandom {
    std::mt19937 shared{11};
    std::mt19937 seeds{12};
    SeededRandom() {
        RandomSources::setSharedGenerator(&shared);
        RandomSources::setSeedSource([this] { return static_cast<uint32_t>(seeds()); });
    }
    // Both sources refer to members of this object, one by pointer and one through the captured
    // this, so they are cleared before the members go.
    ~SeededRandom() {
        RandomSources::setSharedGenerator(nullptr);
        RandomSources::setSeedSource(nullptr);
    }
};

std::vector<int> generatedBoard(int level) {
    GameLogic logic;
    logic.levelData().level = level;
    GameEngine engine(&logic, nullptr);
    engine.resetData(false);
    std::vector<int> codes(GameEngine::kCells);
    engine.getSaveData(codes.data());
    return codes;
}

void BM_GroupSearch(benchmark::State& state) {
    SeededRandom random;
    GameLogic logic;
    GameEngine engine(&logic, nullptr);
    engine.initData(generatedBoard(12).data());
    int cell = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.findSameStarNum(engine.getStarData(cell)));
        // 37 is prime, so unless kCells is a multiple of it the walk reaches every cell before
        // repeating; with 100 cells it goes 0, 37, 74, 11.
        cell = (cell + 37) % GameEngine::kCells;
    }
}
BENCHMARK(BM_GroupSearch);

void BM_RemovalChain(benchmark::State& state) {
    SeededRandom random;
    const std::vector<int> codes = generatedBoard(12);
    GameLogic logic;
    GameEngine engine(&logic, [](bool) {});
    for (auto _ : state) {
        state.PauseTiming();
        engine.initData(codes.data());
        std::vector<std::unique_ptr<InstantStar>> nodes;
        // Nodes are made anew for the board just loaded and live to the end of the iteration, so
        // they outlast the removal.
        for (StarData* d : engine.grid())
            if (d) nodes.push_back(std::make_unique<InstantStar>(d));
        const std::vector<BotGroup> groups = BotPolicy::groups(engine);
        state.ResumeTiming();
        // Tap the largest group: pops, fall, close-up and the end check, all instant.
        int best = 0;
        // The strict comparison keeps the first of equal groups: sizes 3, 7, 7 give index 1.
        for (size_t i = 1; i < groups.size(); ++i)
            if (groups[i].size > groups[static_cast<size_t>(best)].size) best = static_cast<int>(i);
        engine.findSameStarNum(engine.getStarData(groups[static_cast<size_t>(best)].index));
        benchmark::DoNotOptimize(engine.destroySelectedStars(nullptr));
    }
}
BENCHMARK(BM_RemovalChain);

void BM_BoardGeneration(benchmark::State& state) {
    SeededRandom random;
    GameLogic logic;
    logic.levelData().level = static_cast<int>(state.range(0));
    GameEngine engine(&logic, nullptr);
    for (auto _ : state) engine.resetData(false);
}
BENCHMARK(BM_BoardGeneration)->Arg(3)->Arg(12);

void BM_EndOfBoardCheck(benchmark::State& state) {
    SeededRandom random;
    GameLogic logic;
    GameEngine engine(&logic, [](bool) {});
    engine.initData(generatedBoard(12).data());
    for (auto _ : state) engine.checkGameIsOver();
}
BENCHMARK(BM_EndOfBoardCheck);

void BM_RandomPlayout(benchmark::State& state) {
    SeededRandom random;
    std::mt19937 rng(5);
    BotPolicy policy(BotPolicyKind::Random, rng);
    const std::vector<int> codes = generatedBoard(12);
    GameLogic logic;
    bool over = false;
    // Latches the end: a later call with final false cannot clear it.
    logic.setScoreCallback([&over](int, bool final) { over = over || final; });
    GameEngine engine(&logic, nullptr);
    for (auto _ : state) {
        engine.initData(codes.data());
        std::vector<std::unique_ptr<InstantStar>> nodes;
        for (StarData* d : engine.grid())
            if (d) nodes.push_back(std::make_unique<InstantStar>(d));
        // Cleared after the board is loaded, so the last playout's end does not stop this one
        // before its first move.
        over = false;
        while (!over) {
            const int cell = policy.choose(engine, 12, 0);
            if (cell < 0) break;
            engine.findSameStarNum(engine.getStarData(cell));
            engine.destroySelectedStars(nullptr);
        }
    }
    // kIsRate divides by the measured time, so 500 playouts in 2 s show as 250.
    state.counters["boards/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomPlayout);

}  // namespace
