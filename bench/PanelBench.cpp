// The more-games panel's longest frame while it fills with large animated icons arriving from a
// loopback promotion server: a timed program (frames are real time, so not a Google Benchmark).
//
//   bench_panel [--apps N] [--gif-mb M] [--seconds S]
//
// In a window when DISPLAY is set (each frame drawn and shown), headless otherwise. Prints the
// longest frame, how many frames took over 50 ms, and when the last animated icon appeared.
#include <gif_lib.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/DesktopGame.h"
#include "app/OpenViewScene.h"
#include "app/ZintraMain.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/sdl/DesktopApp.h"
#include "promo/AppsManager.h"
#include "promo/InstantGifData.h"
#include "ui/ViewCatalog.h"

namespace fs = std::filesystem;

namespace {

// An animated GIF of noise (which LZW cannot shrink) of about `bytes`, 240 pixels square.
std::string noiseGif(const fs::path& file, size_t bytes) {
    // The GIF is encoded to `file` through giflib and then read back whole. An empty string comes
    // back if the file can't be created.
    constexpr int kSide = 240;
    int error = 0;
    GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
    if (!gif) return {};
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    // giflib takes its own copy of this map for the screen descriptor, so the one made here is
    // still owned by this function and is freed separately at the end.
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    // The header is written together with the screen descriptor, so the 89a format, which the
    // graphics control extensions below belong to, has to be chosen first.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map);
    // LZW codes for 8-bit noise are 9 to 12 bits long, so a frame takes more than its 57600
    // pixels; it is reckoned at 57600 * 13 / 10 = 74880 bytes. 3 MB is 3145728 / 74880, rounded
    // down to 42 frames, and a very small size still gives one frame.
    const size_t frames = std::max<size_t>(1, bytes / (size_t(kSide) * kSide * 13 / 10));
    uint32_t seed = 12345;
    std::vector<GifPixelType> row(kSide);
    for (size_t f = 0; f < frames; ++f) {
        // The delay is in hundredths of a second, so each frame is shown for 80 ms. The block
        // applies to the image that follows it and must be put before that image's descriptor.
        GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 8, NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The top byte gives 0 to 255, each a valid index into the 256-colour map; the low
                // bits of such a generator repeat after short periods and would compress.
                row[size_t(x)] = GifPixelType(seed >> 24);
            }
            EGifPutLine(gif, row.data(), kSide);
        }
    }
    // Closing flushes what is still buffered, so it has to come before the file is read back.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file that can't be opened gives an empty string, not an error.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

size_t countAnimatedIcons(const zen::Node* node) {
    size_t n = dynamic_cast<const InstantGifData*>(node) ? 1 : 0;
    for (const auto& child : node->getChildren()) n += countAnimatedIcons(child.get());
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    int apps = 6;
    double gifMegabytes = 3;
    double seconds = 8;
    // Arguments are taken in pairs: an unknown flag is skipped along with its value, and a last
    // flag without a value is ignored. Text that isn't a number reads as 0 and is raised to the
    // flag's minimum.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--apps") apps = std::max(1, std::atoi(argv[i + 1]));
        else if (flag == "--gif-mb") gifMegabytes = std::max(0.01, std::atof(argv[i + 1]));
        else if (flag == "--seconds") seconds = std::max(1.0, std::atof(argv[i + 1]));
    }
    const fs::path work = fs::temp_directory_path() / ("zintra-panel-bench-" + std::to_string(getpid()));
    fs::create_directories(work / "data");

    httplib::Server server;
    std::string catalogue = "<apps>";
    std::vector<std::string> gifs;
    for (int i = 0; i < apps; ++i) {
        const std::string n = std::to_string(i);
        catalogue += "<gift><title>Bench " + n + "</title><appid>" + std::to_string(900 + i) +
                     "</appid><packagename>org.example.bench" + n +
                     "</packagename><icon_imagePath>img/icon.png</icon_imagePath><icon_gifPath>img/anim" + n +
                     ".gif</icon_gifPath></gift>";
        gifs.push_back(noiseGif(work / ("anim" + n + ".gif"), size_t(gifMegabytes * 1024 * 1024) + size_t(i) * 4096));
    }
    catalogue += "</apps>";
    const std::string icon = fileBytes(ZINTRA_ASSET_DIR "/appIconBg.png");
    std::printf("%d apps, animated icons of %.1f MB each\n", apps, double(gifs[0].size()) / (1024 * 1024));
    // The handler runs on the server's threads and holds these strings by reference. They are
    // complete before listening starts and don't change afterwards, so no lock is needed.
    server.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
        if (req.path == AppsManager::kCataloguePath) return res.set_content(catalogue, "text/xml");
        if (req.path == "/img/icon.png") return res.set_content(icon, "image/png");
        for (int i = 0; i < apps; ++i)
            if (req.path == "/img/anim" + std::to_string(i) + ".gif")
                return res.set_content(gifs[size_t(i)], "image/gif");
        res.status = 404;
    });
    // Binding before the thread starts makes the port known here, for the server base set below.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    ViewCatalog catalog;
    ZintraMain::registerViews(catalog);
    zen::DesktopOptions options;
    options.dataDir = (work / "data").string();
    const char* display = std::getenv("DISPLAY");
    options.headless = !(display && *display);
    std::string error;
    zen::DesktopApp::useDataDir(options.dataDir, error);
    AppsManager::getInstance()->setServerBase("http://127.0.0.1:" + std::to_string(port));
    DesktopGame game([&catalog]() -> zen::Scene* { return OpenViewScene::create(catalog, "MoreGame"); });
    zen::DesktopApp desktop(options);
    if (!desktop.start(game)) return 1;

    using Clock = std::chrono::steady_clock;
    // The clock starts once the game is up, so launch time counts neither towards the run's length
    // nor towards the reported times.
    const Clock::time_point start = Clock::now();
    double longest = 0, longestAt = 0, allShownAt = -1;
    int frames = 0, slow = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        const Clock::time_point t0 = Clock::now();
        if (!desktop.frame()) break;
        // The frame's own work; the wait that paces frames at 60 a second is left out.
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count() -
                          desktop.lastFrameWaitMs();
        ++frames;
        if (ms > longest) {
            longest = ms;
            longestAt = std::chrono::duration<double>(t0 - start).count();
        }
        if (ms > 50) ++slow;
        zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
        // The tree is walked after the frame's time has been taken, so the count doesn't add to
        // it, and the walk ends for good once every icon has been seen.
        if (allShownAt < 0 && scene && countAnimatedIcons(scene) >= size_t(apps))
            allShownAt = std::chrono::duration<double>(Clock::now() - start).count();
    }
    desktop.shutdown();
    // stop() makes listen_after_bind() return; without it join() would wait forever.
    server.stop();
    serving.join();
    fs::remove_all(work);
    std::printf("%s: %d frames, longest %.1f ms (%.2f s after start), %d over 50 ms; every animated "
                "icon shown %s\n",
                options.headless ? "headless" : "window", frames, longest, longestAt, slow,
                allShownAt < 0 ? "never" : (std::to_string(allShownAt) + " s after start").c_str());
    // The exit status tells only whether all the icons appeared in time; slow frames don't make
    // the run fail.
    return allShownAt < 0 ? 1 : 0;
}
