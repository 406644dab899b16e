// A frame of the library, drawn into a host's 720 × 1280 buffer, against a frame of the desktop
// program in a 720 × 1280 window: the home screen at rest and the play screen mid-removal, each
// as the CPU time of the whole process per frame (the desktop's GL driver rasterises on threads
// of its own, which a per-thread clock would leave out).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/LevelData.h"
#include "data/Economy.h"
#include "data/SaveFile.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/SurfaceRunner.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "engine/testing/NodeFinder.h"
#include "game/ZintraApp.h"
#include "play/FightLayer.h"
#include "play/Star.h"
#include "ui/PopViewManage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr double kFrame = 1.0 / 60.0;
// The home screen's pop-ins are over after this; what is left is its steady animation.
constexpr double kHomeSettle = 3.0;
// A 30-star group pops over 1.5 s: the frames measured lie between these times after the tap.
constexpr double kChainLead = 0.5;
constexpr int kChainFrames = 30;
constexpr double kResumeQuestionIn = 0.5;

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Rows 0-2 all colour 0 (one group of 30); above them colours 1-4 with no group at all.
LevelData chainRun() {
    LevelData run;
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 10; ++col)
            run.cells[size_t(row * 10 + col)] = row < 3 ? 0 : (row + 2 * col) % 4 + 1;
    return run;
}

// A returning player's profile in a folder of its own: no sign-in popping up, no guide, and for
// the play screen a saved run of the chain board.
class Profile {
public:
    explicit Profile(const std::string& name, bool chain) {
        dir_ = fs::temp_directory_path() /
               ("zintra-bench-host-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previousSink_ = zen::setLogSink([](zen::LogLevel, std::string_view, std::string_view) {});
        zen::FileUtils::getInstance()->setWritablePath(dir_.string());
        zen::UserDefault::openInstanceAt((dir_ / "UserDefault.sqlite").string());
        MYGAMESAPCE::onFirstPlay();
        MYGAMESAPCE::setSettingOptionBool(SettingOption::isNeedGuide, false);
        MYGAMESAPCE::setSettingOptionBool(SettingOption::todayShowSign, true);
        // Signed in today already: the calendar does not pop up over the home screen.
        MYGAMESAPCE::setSettingOptionString(SettingOption::lastSignTime,
                                            MYGAMESAPCE::timeText(MYGAMESAPCE::getCurrentLocalTime()));
        if (chain) MYGAMESAPCE::writeSaveData(chainRun());
    }
    ~Profile() {
        zen::Director::getInstance()->reset();
        zen::UserDefault::destroyInstance();
        zen::FileUtils::getInstance()->setWritablePath("");
        zen::setLogSink(previousSink_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

private:
    fs::path dir_;
    zen::LogSink previousSink_;
};

// The two ways the game reaches the screen, behind one face.
class Shell {
public:
    virtual ~Shell() = default;
    virtual bool start(ZintraApp& game) = 0;
    virtual bool frame() = 0;
    virtual void stop() = 0;
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }
};

// The library's path: the surface runner drawing into the host's buffer, its clock in steps.
class LibraryShell : public Shell {
public:
    LibraryShell() : pixels_(size_t(kWidth) * kHeight * 4) {
        zen::SurfaceRunner::Options options;
        options.clock = [this] { return now_; };
        options.sound = false;
        runner_ = std::make_unique<zen::SurfaceRunner>(std::move(options));
    }
    bool start(ZintraApp& game) override { return runner_->start(game, kWidth, kHeight); }
    bool frame() override {
        now_ += kFrame;
        return runner_->frame({pixels_.data(), kWidth, kHeight, kWidth * 4});
    }
    void stop() override { runner_->shutdown(); }

private:
    double now_ = 0;
    std::vector<uint8_t> pixels_;
    std::unique_ptr<zen::SurfaceRunner> runner_;
};

// The desktop program's path: a window, each frame updated, drawn and presented.
class DesktopShell : public Shell {
public:
    DesktopShell() {
        zen::DesktopOptions options;
        options.fixedStep = true;  // no vsync and no frame cap: the frame's own cost is measured
        options.windowWidth = kWidth;
        options.windowHeight = kHeight;
        app_ = std::make_unique<zen::DesktopApp>(options);
    }
    bool start(ZintraApp& game) override { return app_->start(game); }
    bool frame() override { return app_->frame(); }
    void stop() override { app_->shutdown(); }

private:
    std::unique_ptr<zen::DesktopApp> app_;
};

std::unique_ptr<Shell> makeShell(benchmark::State& state, bool desktop) {
    if (!desktop) return std::make_unique<LibraryShell>();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x1400x24'");
        return nullptr;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return std::make_unique<DesktopShell>();
}

// Frames of `shell`, measured as the whole process's CPU time per frame.
template <class Between>
void measure(benchmark::State& state, Shell& shell, Between between) {
    double cpu = 0;
    int frames = 0;
    for (auto _ : state) {
        const double before = processCpuSeconds();
        shell.frame();
        cpu += processCpuSeconds() - before;
        ++frames;
        between(state, frames);
    }
    state.counters["process_cpu_ms_per_frame"] = frames ? cpu * 1000 / frames : 0;
}

// Argument: 0 the library into the host's buffer, 1 the desktop program's window.
void BM_HomeAtRest(benchmark::State& state) {
    const bool desktop = state.range(0) == 1;
    zen::Director::getInstance()->reset();
    Profile profile("home", false);
    std::unique_ptr<Shell> shell = makeShell(state, desktop);
    if (!shell) return;
    ZintraApp game;
    if (!shell->start(game)) {
        state.SkipWithError("the game did not start");
        return;
    }
    shell->run(kHomeSettle);
    if (const int top = PopViewManage::getInstance()->getCurViewTypeID(); top != 1) {
        state.SkipWithError(("view " + std::to_string(top) + " covers the home screen").c_str());
        return;
    }
    measure(state, *shell, [](benchmark::State&, int) {});
    state.SetLabel(desktop ? "desktop window" : "library buffer");
    shell->stop();
}
BENCHMARK(BM_HomeAtRest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// From the home screen into the saved chain board, its resume question answered, the group of 30
// tapped and half a second of its removal gone.
bool startChain(Shell& shell) {
    if (!zen::testing::tapNode("Continue")) return false;
    shell.run(kResumeQuestionIn);
    if (!zen::testing::tapNode("Button_yes")) return false;
    shell.run(kResumeQuestionIn);
    zen::Node* scene = zen::Director::getInstance()->getRunningScene();
    FightLayer* view = nullptr;
    std::vector<zen::Node*> todo = {scene};
    while (!todo.empty() && !view) {
        zen::Node* n = todo.back();
        todo.pop_back();
        view = dynamic_cast<FightLayer*>(n);
        for (const auto& child : n->getChildren()) todo.push_back(child.get());
    }
    if (!view || !view->blockNode) return false;
    const zen::Vec2 at = view->blockNode->convertToWorldSpace(Star::cellPosition(0, 0));
    zen::EventDispatcher& events = zen::Director::getInstance()->getEventDispatcher();
    events.dispatchTouchBegan(7, at);
    events.dispatchTouchEnded(7, at);
    shell.run(kChainLead);
    // Some of the group's stars are gone, the rest still popping.
    int stars = 0;
    for (const auto& child : view->blockNode->getChildren())
        stars += child->getName() == FightLayer::kStarName;
    return stars > 70 && stars < 100;
}

void BM_PlayMidRemoval(benchmark::State& state) {
    const bool desktop = state.range(0) == 1;
    zen::Director::getInstance()->reset();
    Profile profile("play", true);
    std::unique_ptr<Shell> shell = makeShell(state, desktop);
    if (!shell) return;
    ZintraApp game;
    if (!shell->start(game)) {
        state.SkipWithError("the game did not start");
        return;
    }
    shell->run(kHomeSettle);
    if (!startChain(*shell)) {
        state.SkipWithError("the chain board did not start popping");
        return;
    }
    measure(state, *shell, [&](benchmark::State& s, int frames) {
        if (frames % kChainFrames != 0) return;
        // The removal is nearly over: a fresh board of the chain, popped again.
        s.PauseTiming();
        PopViewManage::getInstance()->goToMainLayer();
        shell->run(kHomeSettle);
        MYGAMESAPCE::writeSaveData(chainRun());
        if (!startChain(*shell)) s.SkipWithError("the chain board did not start again");
        s.ResumeTiming();
    });
    state.SetLabel(desktop ? "desktop window" : "library buffer");
    shell->stop();
}
BENCHMARK(BM_PlayMidRemoval)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
