// The desktop game's light-footedness on one screen, in a real window: time from start to the
// first frame, private memory once the screen has settled, and the CPU (all threads) of an idle
// second and of a busy one (every frame drawn whole). A timed program, since each figure is one
// real-time run of the whole game rather than a loop of one operation.
//
//   xvfb-run -a bench_rest [--open VIEW] [--runs N]
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/DesktopGame.h"
#include "app/OpenViewScene.h"
#include "app/ZintraMain.h"
#include "engine/core/Director.h"
#include "engine/sdl/DesktopApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "ui/ViewCatalog.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long privateKiB() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "Anonymous:") {
            in >> value;
            return value;
        }
        std::getline(in, key);
    }
    return -1;
}

// Runs frames for `seconds` of real time; with `busy`, each frame is drawn whole.
double cpuPercentOver(zen::DesktopApp& app, double seconds, bool busy) {
    const double before = cpuSeconds();
    const Clock::time_point start = Clock::now();
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        if (busy) app.renderer()->invalidate();
        if (!app.frame()) break;
    }
    return 100.0 * (cpuSeconds() - before) / seconds;
}

}  // namespace

int main(int argc, char** argv) {
    std::string view;
    int runs = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--open") view = argv[i + 1];
        else if (flag == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "bench_rest: no DISPLAY: run under xvfb-run -a\n");
        return 2;
    }
    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    if (!view.empty() && !catalog.contains(view)) {
        std::fprintf(stderr, "bench_rest: no view named %s\n", view.c_str());
        return 2;
    }
    std::printf("%s: start to first frame ms, private MB after 3 s, idle second %% of a core, busy second %% of a core\n",
                view.empty() ? "home screen" : view.c_str());
    for (int run = 0; run < runs; ++run) {
        const fs::path data = fs::temp_directory_path() / ("zintra-rest-bench-" + std::to_string(getpid()) + "-" + std::to_string(run));
        zen::DesktopOptions options;
        options.dataDir = data.string();
        std::string error;
        if (!zen::DesktopApp::useDataDir(options.dataDir, error)) return 1;
        ZintraApp::SceneFactory first;
        if (!view.empty())
            first = [&catalog, view]() -> zen::Scene* { return OpenViewScene::create(catalog, view); };
        zen::Director::getInstance()->reset();
        DesktopGame game(first);
        zen::DesktopApp app(options);
        const Clock::time_point t0 = Clock::now();
        if (!app.start(game) || !app.frame()) return 1;
        const double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        cpuPercentOver(app, 3.0, false);  // the screen settles: pop-ins, first decodes
        const long kib = privateKiB();
        const double idle = cpuPercentOver(app, 1.0, false);
        const double busy = cpuPercentOver(app, 1.0, true);
        app.shutdown();
        fs::remove_all(data);
        std::printf("run %d: %.1f ms, %.1f MB, idle %.1f %%, busy %.1f %%\n", run + 1, firstFrameMs,
                    double(kib) / 1024.0, idle, busy);
        std::fflush(stdout);
    }
    zen::Director::getInstance()->reset();
    return 0;
}
