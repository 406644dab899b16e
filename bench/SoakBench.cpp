// The long session: the real program, headless, playing level after level through real taps,
// with and without screenshots, and how its private memory grows in KiB per level.
//
//     bench/bench_soak [--levels N] [--shots K] [--window WxH] [--only with|without] [--csv DIR]
//
// Each session runs in a child process of its own, so one cannot inherit the other's heap. It is
// the program as `zintra --headless --fixed-step --script PIPE` runs it from a first start (home
// screen, first-play guide and all), with a driver on the other end of the pipe as
// tools/scripts/play_level.py would be: every frame the script runs the session's own command,
// which looks at the screen and answers with a tap the script then plays (the largest group
// while the board takes taps, on a popup the button a player takes to go on), reading the board
// through `dumpboard` before each move. Ads run out on their own. A level is a board played to
// its end, passed or failed; a failed one is continued once by a video, then the run is given up
// and a new one started from the home screen. "With screenshots" writes K pictures a level
// through the desktop runner's screenshot path. The figures: private memory (smaps) and the live
// heap (malloc's count) after every level, and the slope of a least-squares line through them
// after the warm-up, over the whole run and in two parts.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/PlayScriptCommands.h"
#include "app/DesktopGame.h"
#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "bot/BotPolicy.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/services/ProfileLock.h"
#include "engine/testing/NodeFinder.h"
#include "rewards/ChestView.h"
#include "platform/HostBridge.h"
#include "play/FightLayer.h"
#include "ui/PopViewManage.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Levels before this one are left out of the slopes: fonts, pictures and the store warm up.
constexpr int kWarmUpLevels = 20;
// Where the two parts of the run meet (the growth with screenshots was steepest before it).
constexpr int kSplitLevel = 250;
// After a tap on the board: the removal pops its stars and the rest settles before the next.
constexpr int kSettleFrames = 12;
// A popup's buttons appear after its pop-in (and a collect button after its fade).
constexpr int kPopupPatienceFrames = 30;
// Videos a run may take to continue a failed level before it is given up.
constexpr int kContinuesPerRun = 1;
// A level that has not ended in this much game time means the bot is stuck.
constexpr double kLevelTimeout = 600;
// The buttons a player takes on a popup to go on, in order of preference.
const char* const kGoOnButtons[] = {"Button_collect", "Button_accept", "Button_pp", "Button_no",
                                    "Button_yes",     "Button_Close",  "Button_1"};

struct Sample {
    int level = 0;
    double privateKiB = 0;
    double heapKiB = 0;
};

double privateKiB() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    double value = 0, total = 0;
    std::string unit;
    while (in >> key) {
        if (key == "Private_Clean:" || key == "Private_Dirty:") {
            in >> value >> unit;
            total += value;
        } else {
            in.ignore(1 << 20, '\n');
        }
    }
    return total;
}

double heapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1024.0;
}

// The least-squares slope of y over x for samples with level >= from and < to.
double slope(const std::vector<Sample>& samples, int from, int to, double Sample::*y) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Sample& s : samples) {
        if (s.level < from || s.level >= to) continue;
        n += 1;
        sx += s.level;
        sy += s.*y;
        sxx += double(s.level) * s.level;
        sxy += s.level * (s.*y);
    }
    const double d = n * sxx - sx * sx;
    return n < 2 || d == 0 ? std::nan("") : (n * sxy - sx * sy) / d;
}

// Feeds the script pipe: the session's command and a one-frame wait, again and again. A full
// pipe holds the writer back; what the session does is decided when a command runs, so a
// backlog changes nothing.
class ScriptFeeder {
public:
    static constexpr const char* kStep = "soakstep";

    explicit ScriptFeeder(fs::path fifo) : fifo_(std::move(fifo)) {
        thread_ = std::thread([this] { feed(); });
    }
    // After the runner has closed its end: a write then fails. A writer still waiting in open()
    // (the runner never opened the pipe) gets a reader here, read empty until the writer stops.
    ~ScriptFeeder() {
        stop_ = true;
        const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        char sink[4096];
        while (!done_)
            if (fd < 0 || ::read(fd, sink, sizeof sink) <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        thread_.join();
        if (fd >= 0) ::close(fd);
    }

private:
    void feed() {
        const int fd = ::open(fifo_.c_str(), O_WRONLY);
        const std::string step = std::string(kStep) + "\nwait 0.0166\n";
        while (fd >= 0 && !stop_ && writeAll(fd, step)) {
        }
        if (fd >= 0) ::close(fd);
        done_ = true;
    }
    static bool writeAll(int fd, const std::string& text) {
        for (size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at += size_t(n);
        }
        return true;
    }

    fs::path fifo_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Plays the session and returns a sample after every level; runs in its own process.
class Session {
public:
    struct Stats {
        int runs = 0, passed = 0, failed = 0, boardTaps = 0, lastLevel = 0;
        double gameSeconds = 0;
    };

    Session(int levels, int shotsPerLevel, int width, int height, fs::path dir)
        : levels_(levels),
          shotsPerLevel_(shotsPerLevel),
          width_(width),
          height_(height),
          dir_(std::move(dir)) {}

    const Stats& stats() const { return stats_; }

    // False, with a line on stderr, when the program does not start or the bot gets stuck.
    bool run(std::vector<Sample>& samples) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The feeder's writes fail once the runner has closed the pipe, instead of killing us.
        std::signal(SIGPIPE, SIG_IGN);
        const fs::path fifo = dir_ / "script.fifo";
        if (::mkfifo(fifo.c_str(), 0600) != 0) {
            std::fprintf(stderr, "bench_soak: cannot make %s: %s\n", fifo.c_str(),
                         std::strerror(errno));
            return false;
        }
        zen::DesktopOptions options;
        options.headless = true;
        options.fixedStep = true;
        options.windowWidth = width_;
        options.windowHeight = height_;
        options.dataDir = (dir_ / "data").string();
        options.scriptFile = fifo.string();
        // The folder is taken as the program takes it, before anything in it is opened.
        std::string why;
        if (!zen::DesktopApp::useDataDir(options.dataDir, why)) {
            std::fprintf(stderr, "bench_soak: %s\n", why.c_str());
            return false;
        }
        zen::ProfileLock::Outcome locked = zen::ProfileLock::Outcome::Unlocked;
        const std::unique_ptr<zen::ProfileLock> profileLock =
            zen::ProfileLock::acquire(options.dataDir, locked, why);
        DesktopGame game;  // the home screen first, as a player's start
        zen::DesktopApp app(options);
        PlayScriptCommands::install(app);
        app.addScriptCommand(
            {ScriptFeeder::kStep, {}, ScriptFeeder::kStep},
            [this](const zen::ScriptCommand&, std::optional<zen::Vec2>& tapAt, std::string&) {
                tapAt = decide();
                return true;
            });
        app_ = &app;
        bool ok = false;
        {
            ScriptFeeder feeder(fifo);
            ok = app.start(game);
            if (!ok) std::fprintf(stderr, "bench_soak: the program did not start\n");
            while (ok && played_ < levels_) {
                ok = playFrame();
                if (ok && levelEnded_) {
                    levelEnded_ = false;
                    samples.push_back({played_, privateKiB(), heapKiB()});
                }
            }
            stats_.gameSeconds = zen::Director::getInstance()->getTotalTime();
            app.shutdown();
        }
        Orvane::HostBridge::install(nullptr);
        app_ = nullptr;
        return ok;
    }

private:
    bool playFrame() {
        if (!app_->frame()) {
            std::fprintf(stderr, "bench_soak: the program ended (exit code %d): %s\n",
                         app_->exitCode(), app_->scriptError().c_str());
            return false;
        }
        noteLevel();
        levelTime_ += kFrame;
        if (levelTime_ > kLevelTimeout) {
            // A picture of where it got stuck, beside the log.
            const fs::path stuck = dir_ / "stuck.png";
            app_->screenshotNextFrame(stuck.string());
            app_->frame();
            std::fprintf(stderr,
                         "bench_soak: level %d did not end in %.0f s of game time; see %s\n",
                         played_ + 1, kLevelTimeout, stuck.c_str());
            return false;
        }
        return true;
    }

    // Once a frame (between taps): where to tap now, if anywhere.
    std::optional<zen::Vec2> decide() {
        if (wait_ > 0) {
            --wait_;
            return std::nullopt;
        }
        FightLayer* play = PlayScriptCommands::findPlayScreen();
        if (zen::Node* popup = frontPopup(play)) return answer(popup);
        popupSeen_ = false;
        if (!play) {
            // The home screen, after a run was given up: a new run.
            wait_ = kPopupPatienceFrames;
            return centreOf(visibleInScene("Continue"));
        }
        if (play->isTouchLocked()) return std::nullopt;
        // As a driver program reads the board before each of its moves.
        std::string error;
        if (!PlayScriptCommands::dumpBoard((dir_ / "board.txt").string(), error))
            std::fprintf(stderr, "bench_soak: %s\n", error.c_str());
        std::vector<BotGroup> groups = BotPolicy::groups(play->getGameEngine());
        if (groups.empty()) return std::nullopt;  // the board's end is on its way
        std::stable_sort(groups.begin(), groups.end(),
                         [](const BotGroup& a, const BotGroup& b) { return a.size > b.size; });
        // The largest group; when a tap left the board as it was, the same group once more (a
        // board that wants a second tap to confirm), then the next one (the first-play guide
        // takes only the group it points at).
        std::vector<int> cells(GameEngine::kCells);
        play->getGameEngine().getSaveData(cells.data());
        stalls_ = cells == lastCells_ ? stalls_ + 1 : 0;
        lastCells_ = cells;
        const BotGroup& pick = groups[size_t(stalls_ / 2) % groups.size()];
        zen::Vec2 at;
        if (!PlayScriptCommands::cellCentre(pick.index / GameEngine::kSize,
                                            pick.index % GameEngine::kSize, at, error))
            return std::nullopt;
        if (++boardTaps_ == 1 || (shotsPerLevel_ > 2 && boardTaps_ == 8)) shoot();
        ++stats_.boardTaps;
        wait_ = kSettleFrames + pick.size * 3;
        return at;
    }

    // A popup in front: a picture of it first (once), then the button that goes on. A failed
    // level is continued once by a video, then given up, as many players do.
    std::optional<zen::Vec2> answer(zen::Node* popup) {
        wait_ = kPopupPatienceFrames;
        if (!popupSeen_) {
            popupSeen_ = true;
            shoot();
            return std::nullopt;
        }
        if (isGameOver(popup)) {
            const bool giveUp = continues_ >= kContinuesPerRun;
            if (!giveUp) ++continues_;
            return centreOf(
                zen::testing::findVisibleNode(popup, giveUp ? "text_cancel" : "Button_accept"));
        }
        for (const char* name : kGoOnButtons)
            if (zen::Node* button = zen::testing::findVisibleNode(popup, name))
                return centreOf(button);
        // No button: a "tap to continue" picture, or its buttons are still on their way.
        const zen::Size screen = zen::Director::getInstance()->getVisibleSize();
        return zen::Vec2(screen.width / 2, screen.height / 2);
    }

    static std::optional<zen::Vec2> centreOf(zen::Node* node) {
        if (!node) return std::nullopt;
        return zen::testing::worldCentre(node);
    }

    static bool isGameOver(zen::Node* popup) {
        return popup && zen::testing::findVisibleNode(popup, "text_cancel");
    }

    static zen::Node* visibleInScene(const char* name) {
        zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
        return scene ? zen::testing::findVisibleNode(scene, name) : nullptr;
    }

    // What covers the screen: the chest (it lies on the stack root, above every view), else
    // the view on top of the stack unless that is the play or the home screen itself.
    static zen::Node* frontPopup(FightLayer* play) {
        PopViewManage* stack = PopViewManage::getInstance();
        zen::Sprite* root = stack->getPopRootNode();
        if (!root) return nullptr;
        for (const auto& child : root->getChildren())
            if (dynamic_cast<ChestView*>(child.get()) && child->isVisible()) return child.get();
        if (stack->getCurTag() == 0) return nullptr;
        zen::Node* wrapper = root->getChildByTag(stack->getCurTag());
        zen::Node* view = wrapper ? wrapper->getChildByTag(PopViewManage::kViewTag) : nullptr;
        if (!view || view == play) return nullptr;
        if (PopViewManage::viewTypeOf(view) == PopViewManage::kHomeScreenTypeId) return nullptr;
        return view;
    }

    // A level passed moves the number on in the same play screen; a failed one shows the
    // game-over popup. A new play screen (a new run) starts counting afresh.
    void noteLevel() {
        FightLayer* play = PlayScriptCommands::findPlayScreen();
        if (!play) return;
        const int level = play->getGameLogic().level();
        const bool over = isGameOver(frontPopup(play));
        if (play != lastPlay_) {
            lastPlay_ = play;
            continues_ = 0;
            ++stats_.runs;
        } else if (level == lastLevel_ + 1) {
            ++stats_.passed;
            continues_ = 0;
            endLevel();
        } else if (over && !overSeen_) {
            ++stats_.failed;
            endLevel();
        }
        stats_.lastLevel = std::max(stats_.lastLevel, level);
        overSeen_ = over;
        lastLevel_ = level;
    }

    void endLevel() {
        ++played_;
        levelEnded_ = true;
        levelTime_ = 0;
        boardTaps_ = 0;
    }

    void shoot() {
        if (shotsPerLevel_ <= 0) return;
        // Every picture under a name of its own, as a recording bot keeps them; the one before
        // last is removed so the disk does not fill.
        std::error_code ignored;
        if (shots_ >= 2) fs::remove(shotPath(shots_ - 2), ignored);
        app_->screenshotNextFrame(shotPath(shots_++).string());
    }

    fs::path shotPath(unsigned n) const { return dir_ / ("shot-" + std::to_string(n) + ".png"); }

    Stats stats_;
    int levels_, shotsPerLevel_, width_, height_;
    fs::path dir_;
    zen::DesktopApp* app_ = nullptr;
    int played_ = 0;
    int lastLevel_ = 0;
    const FightLayer* lastPlay_ = nullptr;  // compared only, never followed
    int continues_ = 0;
    bool overSeen_ = false;
    bool levelEnded_ = false;
    bool popupSeen_ = false;
    int wait_ = 0;
    int boardTaps_ = 0;
    std::vector<int> lastCells_;
    int stalls_ = 0;
    double levelTime_ = 0;
    unsigned shots_ = 0;
};

struct Options {
    int levels = 2000;
    int shots = 3;
    int width = 450, height = 800;
    std::string only;
    std::string csvDir;
};

// Runs one session in a child process; its samples come back through a pipe.
bool runChild(const Options& o, int shots, std::vector<Sample>& samples) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        const fs::path dir =
            fs::temp_directory_path() / ("zintra-soak-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // The game's own log lines go to a file, as a player's terminal would take them.
        if (std::freopen((dir / "zintra.log").c_str(), "w", stderr))
            std::setvbuf(stderr, nullptr, _IOLBF, 0);
        std::vector<Sample> mine;
        Session session(o.levels, shots, o.width, o.height, dir);
        const bool ok = session.run(mine);
        const Session::Stats& st = session.stats();
        std::string out = "stats " + std::to_string(st.runs) + " " + std::to_string(st.passed) +
                          " " + std::to_string(st.failed) + " " + std::to_string(st.boardTaps) +
                          " " + std::to_string(st.lastLevel) + " " +
                          std::to_string(st.gameSeconds) + "\n";
        for (const Sample& s : mine)
            out += std::to_string(s.level) + " " + std::to_string(s.privateKiB) + " " +
                   std::to_string(s.heapKiB) + "\n";
        for (size_t at = 0; at < out.size();) {
            const ssize_t n = write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
        close(fds[1]);
        if (ok) {
            std::error_code ignored;
            fs::remove_all(dir, ignored);
        } else {
            std::fprintf(stdout, "bench_soak: the session's log is in %s\n",
                         (dir / "zintra.log").c_str());
        }
        std::fflush(nullptr);
        _exit(ok ? 0 : 1);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::istringstream lines(text);
    std::string word;
    if (lines >> word && word == "stats") {
        int runs = 0, passed = 0, failed = 0, taps = 0, lastLevel = 0;
        double seconds = 0;
        lines >> runs >> passed >> failed >> taps >> lastLevel >> seconds;
        std::printf(
            "session: %d runs, %d levels passed, %d failed, %d taps on the board, best level "
            "%d, %.0f s of game time, %d screenshots a level\n",
            runs, passed, failed, taps, lastLevel, seconds, shots);
    }
    Sample s;
    while (lines >> s.level >> s.privateKiB >> s.heapKiB) samples.push_back(s);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void report(const char* name, const Options& o, const std::vector<Sample>& samples) {
    if (samples.empty()) return;
    const int last = samples.back().level + 1;
    std::printf("%-20s levels %5d  private %8.0f -> %8.0f KiB  heap %8.0f -> %8.0f KiB\n", name,
                samples.back().level, samples.front().privateKiB, samples.back().privateKiB,
                samples.front().heapKiB, samples.back().heapKiB);
    // The whole run after the warm-up, then its two parts when the run reaches past the split.
    auto slopes = [&](const char* what, double Sample::*y) {
        std::printf("%-20s KiB/level %-8s %8.2f", "", what, slope(samples, kWarmUpLevels, last, y));
        if (last > kSplitLevel + 1)
            std::printf("   levels %d-%d: %8.2f   levels %d-%d: %8.2f", kWarmUpLevels,
                        kSplitLevel, slope(samples, kWarmUpLevels, kSplitLevel, y), kSplitLevel,
                        last - 1, slope(samples, kSplitLevel, last, y));
        std::printf("\n");
    };
    slopes("private", &Sample::privateKiB);
    slopes("heap", &Sample::heapKiB);
    if (!o.csvDir.empty()) {
        std::ofstream csv(fs::path(o.csvDir) / (std::string(name) + ".csv"));
        csv << "level,private_kib,heap_kib\n";
        for (const Sample& s : samples)
            csv << s.level << "," << s.privateKiB << "," << s.heapKiB << "\n";
    }
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--levels" && value) {
            o.levels = std::atoi(value);
        } else if (arg == "--shots" && value) {
            o.shots = std::atoi(value);
        } else if (arg == "--window" && value) {
            if (std::sscanf(value, "%dx%d", &o.width, &o.height) != 2) return false;
        } else if (arg == "--only" && value) {
            o.only = value;
            if (o.only != "with" && o.only != "without") return false;
        } else if (arg == "--csv" && value) {
            o.csvDir = value;
        } else {
            return false;
        }
        ++i;
    }
    return o.levels > kWarmUpLevels && o.shots >= 0 && o.width >= 64 && o.height >= 64;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: bench_soak [--levels N (> %d, default 2000)] [--shots K (default 3)]\n"
                     "                  [--window WxH (default 450x800)] [--only with|without]\n"
                     "                  [--csv DIR]\n",
                     kWarmUpLevels);
        return 2;
    }
    bool ok = true;
    struct Mode {
        const char* name;
        const char* key;
        int shots;
    };
    for (const Mode& m :
         {Mode{"without screenshots", "without", 0}, Mode{"with screenshots", "with", o.shots}}) {
        if (!o.only.empty() && o.only != m.key) continue;
        std::vector<Sample> samples;
        const bool done = runChild(o, m.shots, samples);
        report(m.name, o, samples);
        if (!done) std::printf("%-20s the session stopped early\n", m.name);
        ok = ok && done;
    }
    return ok ? 0 : 1;
}
