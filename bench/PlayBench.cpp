// The play screen's costs: one frame in the middle of a 30-star removal, headless and drawn in a
// window, the save after a removal, and the process's memory over 200 levels played with real taps.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/LevelData.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "data/SaveFile.h"
#include "data/Sound.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "engine/sdl/AppDelegate.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/services/AudioBackend.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SilentAudioBackend.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/NodeFinder.h"
#include "play/FightLayer.h"
#include "play/Star.h"
#include "ui/DesignResolution.h"
#include "ui/PopViewManage.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A 30-star group pops over 1.5 s (0.05 s apart); the frames measured lie between these times
// after the tap, with stars popping, score labels counting and the bar rising.
constexpr double kChainLead = 0.5;
constexpr int kChainFrames = 30;
constexpr int kTouchId = 7;

// Rows 0-2 all colour 0 (one group of 30); above them colours 1-4 with no group at all.
std::array<int32_t, LevelData::kCellCount> chainBoard() {
    std::array<int32_t, LevelData::kCellCount> cells{};
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            cells[static_cast<size_t>(row * 10 + col)] = row < 3 ? 0 : (row + 2 * col) % 4 + 1;
    return cells;
}

// Sound that keeps nothing at all, so what the game itself holds on to is what the memory
// figures show.
class NoSound : public zen::AudioBackend {
public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic(bool) override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool isMusicPlaying() const override { return false; }
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++id_; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}

private:
    unsigned id_ = 0;
};

// The services a play screen needs, in a temporary folder, silent, with the English texts.
class PlayServices {
public:
    explicit PlayServices(const std::string& name) {
        dir_ =
            fs::temp_directory_path() / ("zintra-bench-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The play screen's info lines would swamp the figures.
        previousSink_ = zen::setLogSink([](zen::LogLevel, std::string_view, std::string_view) {});
    }
    ~PlayServices() {
        zen::Director::getInstance()->reset();
        zen::AudioEngine::getInstance()->setBackend(nullptr);
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        zen::setLogSink(previousSink_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // After the Director is ready (a headless reset, or the desktop runner's launch).
    // `silent`: the engine's silent back-end, the one a headless run or a machine without a
    // sound device has; otherwise the sound is left as it is (the window's own, or NoSound).
    void start(bool silent) {
        zen::FileUtils* files = zen::FileUtils::getInstance();
        files->setSearchPaths({ZINTRA_ASSET_DIR});
        files->setWritablePath(dir_.string());
        zen::UserDefault::openInstanceAt((dir_ / "UserDefault.sqlite").string());
        if (silent)
            zen::AudioEngine::getInstance()->setBackend(
                std::make_unique<zen::SilentAudioBackend>());
        MYGAMESAPCE::SOUNDENABLE = true;
        LocalLanguage::getInstance()->setLocalLanguage(0);
        ResourcePath::getInstance()->loadData();
    }
    // A scene with the view stack over it, running; the play background on the stack's root.
    static void buildScene() {
        zen::Scene* scene = zen::Scene::create();
        zen::Sprite* root = zen::Sprite::create();
        root->setAnchorPoint(zen::Vec2::ZERO);
        scene->addChild(root);
        PopViewManage* stack = PopViewManage::getInstance();
        stack->setPopRootNode(root);
        if (stack->getCurTheme() == 0) stack->setTheme(1);
        stack->setThemeBg(false);
        zen::Director::getInstance()->runWithScene(scene);
    }

private:
    fs::path dir_;
    zen::LogSink previousSink_;
};

// The time the resume question takes to pop in before it can be answered.
constexpr double kResumeQuestionIn = 0.4;

// A restored run of the chain board on the stack, its resume question answered, taking taps.
FightLayer* openChainBoard() {
    PopViewManage::getInstance()->clearView();
    LevelData run;
    run.cells = chainBoard();
    MYGAMESAPCE::writeSaveData(run);
    FightLayer* view = FightLayer::create();
    if (!view) return nullptr;
    PopViewManage::getInstance()->pushClearView(view);
    zen::Director::getInstance()->step(kFrame);
    // A restored run asks whether to continue before the board takes taps: keep it.
    zen::Director::getInstance()->advance(kResumeQuestionIn);
    if (!zen::testing::tapNode("Button_yes")) return nullptr;
    zen::Director::getInstance()->step(kFrame);
    return view;
}

// A finger down and up at the centre of a cell, where the star is drawn.
void tapCell(FightLayer* view, int row, int col) {
    const zen::Vec2 at = view->blockNode->convertToWorldSpace(Star::cellPosition(row, col));
    zen::EventDispatcher& events = zen::Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(kTouchId, at);
    events.dispatchTouchEnded(kTouchId, at);
}

FightLayer* startChain() {
    FightLayer* view = openChainBoard();
    if (!view) return nullptr;
    tapCell(view, 0, 0);
    zen::Director::getInstance()->advance(kChainLead);
    return view;
}

// Star nodes still on the board: between 70 and 100 while the measured frames are mid-chain.
int starNodes(FightLayer* view) {
    int n = 0;
    for (const auto& child : view->blockNode->getChildren())
        n += child->getName() == FightLayer::kStarName;
    return n;
}

// A headless Director at 450 x 800 running the stack's scene over the services.
zen::Director* startHeadless(PlayServices& services) {
    zen::Director* director = zen::Director::getInstance();
    director->reset();
    director->setFrameSize({450, 800});
    DesignResolution::apply();
    services.start(true);
    PlayServices::buildScene();
    return director;
}

void BM_PlayFrameMidChain(benchmark::State& state) {
    PlayServices services("chain");
    zen::Director* director = startHeadless(services);
    FightLayer* view = startChain();
    if (!view) {
        state.SkipWithError("the play screen did not build");
        return;
    }
    int frames = 0, starsAtEnd = 0;
    for (auto _ : state) {
        director->step(kFrame);
        if (++frames < kChainFrames) continue;
        state.PauseTiming();
        starsAtEnd = starNodes(view);
        view = startChain();
        frames = 0;
        state.ResumeTiming();
    }
    if (starsAtEnd == 100) state.SkipWithError("no removal was running in the measured frames");
    state.counters["group"] = 30;
    state.counters["stars_at_window_end"] = starsAtEnd;
}
BENCHMARK(BM_PlayFrameMidChain)->Unit(benchmark::kMicrosecond);

// The save the play screen writes after each removal once its board has settled: the board's
// 100 cells read out, scrambled, encoded and the file replaced atomically (a temporary file
// renamed over it, without waiting for the disk). It runs on the main thread between two frames.
void BM_PlayScreenSaveAfterARemoval(benchmark::State& state) {
    PlayServices services("save");
    startHeadless(services);
    FightLayer* view = openChainBoard();
    if (!view) {
        state.SkipWithError("the play screen did not build");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(view->saveData());
}
BENCHMARK(BM_PlayScreenSaveAfterARemoval)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same scene in a real window at 450 × 800, each frame updated, drawn and presented.
class ChainInAWindow : public zen::AppDelegate {
public:
    explicit ChainInAWindow(PlayServices& services) : services_(services) {}
    bool applicationDidFinishLaunching() override {
        DesignResolution::apply();
        services_.start(false);
        PlayServices::buildScene();
        return true;
    }

private:
    PlayServices& services_;
};

void BM_PlayFrameMidChainDrawn(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a");
        return;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PlayServices services("drawn");
    zen::Director::getInstance()->reset();
    ChainInAWindow delegate(services);
    zen::DesktopOptions options;
    options.fixedStep = true;  // no vsync and no frame cap: the frame's own cost is measured
    options.windowWidth = 450;
    options.windowHeight = 800;
    zen::DesktopApp app(options);
    if (!app.start(delegate) || !app.frame()) {
        state.SkipWithError("the window did not open");
        return;
    }
    // Built on the launched scene: the first frame has entered it.
    auto begin = [&] {
        FightLayer* view = openChainBoard();
        if (!view) return false;
        tapCell(view, 0, 0);
        for (double t = 0; t < kChainLead; t += kFrame) app.frame();
        return true;
    };
    if (!begin()) {
        state.SkipWithError("the play screen did not build");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        app.frame();
        if (++frames < kChainFrames) continue;
        state.PauseTiming();
        begin();
        frames = 0;
        state.ResumeTiming();
    }
    app.shutdown();
}
BENCHMARK(BM_PlayFrameMidChainDrawn)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- 200 levels

long residentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The largest group of the board as the screen holds it, read from its cell codes (the model is
// only looked at; every move is a tap). Returns its first cell, or -1 when no group is left.
int largestGroupCell(FightLayer* view) {
    std::array<int, LevelData::kCellCount> cells{};
    view->getGameEngine().getSaveData(cells.data());
    std::array<bool, LevelData::kCellCount> seen{};
    int best = -1, bestSize = 1;
    for (int start = 0; start < LevelData::kCellCount; ++start) {
        if (seen[static_cast<size_t>(start)] || cells[static_cast<size_t>(start)] < 0) continue;
        const int colour = cells[static_cast<size_t>(start)] % 10;
        std::vector<int> todo = {start};
        seen[static_cast<size_t>(start)] = true;
        int size = 0;
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            ++size;
            const int row = at / 10, col = at % 10;
            const int next[4][2] = {{row - 1, col}, {row + 1, col}, {row, col + 1}, {row, col - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] > 9 || n[1] < 0 || n[1] > 9) continue;
                const int i = n[0] * 10 + n[1];
                if (seen[static_cast<size_t>(i)] || cells[static_cast<size_t>(i)] < 0 ||
                    cells[static_cast<size_t>(i)] % 10 != colour)
                    continue;
                seen[static_cast<size_t>(i)] = true;
                todo.push_back(i);
            }
        }
        if (size > bestSize) {
            bestSize = size;
            best = start;
        }
    }
    return best;
}

// Steps the clock until the board takes taps (false after `seconds`).
bool waitForTaps(FightLayer* view, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
        if (!view->isTouchLocked()) return true;
        zen::Director::getInstance()->step(kFrame);
    }
    return !view->isTouchLocked();
}

// The end of a board, then the next level. The level's end (the bonus, its popups) runs on its
// own; when nothing has moved on to the next level by then, the run does, as the reward popup's
// close would: next level, a new board, its banner.
void finishLevel(FightLayer* view, int level) {
    zen::Director* director = zen::Director::getInstance();
    constexpr double kLevelEndSeconds = 12;
    for (double t = 0; t < kLevelEndSeconds && view->getGameLogic().level() == level; t += kFrame)
        director->step(kFrame);
    if (view->getGameLogic().level() != level) return;
    PopViewManage* stack = PopViewManage::getInstance();
    while (stack->getCurViewTypeID() != FightLayer::kViewTypeId && stack->getCurTag() != 0)
        stack->popView();
    view->getGameLogic().setNextLevel();
    view->resetData(false);
    view->initStage();
    view->showLevelLayer();
}

// Argument 0: sound that keeps nothing, so the figures are the game's own; 1: the engine's
// silent back-end, as a headless run or a machine without a sound device has it.
void BM_MemoryOver200Levels(benchmark::State& state) {
    constexpr int kLevels = 200;
    constexpr int kFirstMeasured = 20;
    PlayServices services("levels");
    zen::Director* director = zen::Director::getInstance();
    for (auto _ : state) {
        director->reset();
        director->setFrameSize({450, 800});
        DesignResolution::apply();
        services.start(state.range(0) == 1);
        if (state.range(0) == 0)
            zen::AudioEngine::getInstance()->setBackend(std::make_unique<NoSound>());
        PlayServices::buildScene();
        MYGAMESAPCE::removeSaveData();
        FightLayer* view = FightLayer::create();
        if (!view) {
            state.SkipWithError("the play screen did not build");
            return;
        }
        PopViewManage::getInstance()->pushClearView(view);
        long atFirst = 0, moves = 0;
        for (int level = 1; level <= kLevels; ++level) {
            if (level == kFirstMeasured) atFirst = residentKiB();
            // A board has at most 50 groups to take; more taps would mean taps went unheard.
            for (int taps = 0; taps < 50 && waitForTaps(view, 30); ++taps) {
                const int cell = largestGroupCell(view);
                if (cell < 0) break;
                tapCell(view, cell / 10, cell % 10);
                ++moves;
            }
            finishLevel(view, view->getGameLogic().level());
        }
        const long atLast = residentKiB();
        state.counters["levels"] = kLevels;
        state.counters["moves"] = double(moves);
        state.counters["rss_level20_KiB"] = double(atFirst);
        state.counters["rss_level200_KiB"] = double(atLast);
        state.counters["rss_growth_KiB"] = double(atLast - atFirst);
    }
}
BENCHMARK(BM_MemoryOver200Levels)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
