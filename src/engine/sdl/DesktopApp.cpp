// The desktop runner: window, renderer, input, sound and the main loop around the Director,
// plus screenshots and scripted sessions.
#include "engine/sdl/DesktopApp.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/resources/Texture.h"
#include "engine/sdl/DeferredAudioBackend.h"
#include "engine/sdl/FrameClock.h"
#include "engine/sdl/PicturePrefetch.h"
#include "engine/sdl/ScriptLineReader.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/TextInput.h"

namespace zen {
namespace {

// Blocks from this size up are mapped on their own (see start()).
constexpr int kLargeBlockBytes = 128 * 1024;

// A frame longer than this (a debugger stop, a stalled machine) counts as this long.
constexpr double kMaxRealStep = FrameClock::kMaxStep;

// Asked to stop from outside: a kill's polite form, the terminal or the session going away. The
// handler only notes the signal; the main loop ends the program the orderly way.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void noteStopSignal(int signal) { gStopSignal = signal; }

// Splits UTF-8 text into pieces that fit an SDL text event, never inside a character.
std::vector<std::string> textEventChunks(const std::string& text) {
    constexpr size_t kMax = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = std::min(text.size(), start + kMax);
        while (end > start && end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80) --end;
        if (end == start) end = std::min(text.size(), start + kMax);
        out.push_back(text.substr(start, end - start));
        start = end;
    }
    return out;
}

// SDL would quietly fall back to an invisible off-screen "window" when there is no display; a
// player asking for a window must hear about it instead. An explicit SDL_VIDEODRIVER is obeyed.
bool displayAvailable() {
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

}  // namespace

DesktopApp::DesktopApp(DesktopOptions options) : options_(std::move(options)) {
    // Resizing as a player drags the window's edge, so a session can try several shapes.
    using Arg = ScriptCommandShape::Arg;
    addScriptCommand({kWindowCommand, {Arg::Integer, Arg::Integer}, "window WIDTH HEIGHT"},
                     [this](const ScriptCommand& c, std::optional<Vec2>&, std::string& error) {
                         return resizeWindow(c.intArg(0), c.intArg(1), error);
                     });
}

bool DesktopApp::resizeWindow(int width, int height, std::string& error) {
    const int lo = DesktopOptions::kMinWindowSide, hi = DesktopOptions::kMaxWindowSide;
    if (width < lo || width > hi || height < lo || height > hi) {
        error = "window wants sides between " + std::to_string(lo) + " and " + std::to_string(hi);
        return false;
    }
    if (!window_ || window_->isOffscreen()) {
        error = "window needs a window (the --headless surface keeps its size)";
        return false;
    }
    window_->resize(width, height);
    return true;
}

DesktopApp::~DesktopApp() { shutdown(); }

const std::string& DesktopApp::scriptError() const {
    return script_ ? script_->error() : scriptError_;
}

int DesktopApp::run(AppDelegate& delegate) {
    if (start(delegate))
        while (frame()) {
        }
    shutdown();
    return exitCode_;
}

bool DesktopApp::start(AppDelegate& delegate) {
    delegate_ = &delegate;
    // Pictures are large blocks that come and go (decoded, scaled, let go): served straight from
    // the system, they go back to it when freed instead of staying in the heap for good.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    startedAt_ = std::chrono::steady_clock::now();
    std::string dataError;
    if (!useDataDir(options_.dataDir, dataError)) {
        logError("app", dataError);
        exitCode_ = 2;
        return false;
    }
    if (!options_.screenshotFile.empty()) {
        // Found out now rather than after a run of --after seconds.
        namespace fs = std::filesystem;
        const fs::path shot(options_.screenshotFile);
        const fs::path folder = shot.has_parent_path() ? shot.parent_path() : fs::path(".");
        std::error_code ec;
        std::string problem;
        if (fs::is_directory(shot, ec))
            problem = "is a folder";
        else if (!fs::is_directory(folder, ec))
            problem = "is in a folder that does not exist (" + folder.string() + ")";
        if (!problem.empty()) {
            logError("app", "the screenshot " + options_.screenshotFile + " " + problem);
            exitCode_ = 2;
            return false;
        }
    }
    // Boards, chests and spins differ from run to run unless --seed asks for a repeat.
    if (options_.seed) {
        Random::seed(*options_.seed);
        logInfo("app", "random seed " + std::to_string(*options_.seed) + " from --seed: the run repeats");
    } else {
        const uint32_t seed = Random::seedFromSystem();
        logInfo("app", "random seed " + std::to_string(seed) +
                           "; boards and shuffles draw fresh from the system (--seed N repeats a run)");
    }

    if (!options_.scriptFile.empty() && !openScript()) {
        exitCode_ = 2;
        return false;
    }

    if (!options_.headless && !displayAvailable()) {
        logError("window", "no display to open the window on (DISPLAY is not set); run under "
                           "xvfb-run -a, or with --headless");
        exitCode_ = 1;
        return false;
    }
    installStopSignals();
    // The display comes after the first screen is built: connecting to it takes as long as the
    // build, and the first screen's pictures decode meanwhile, so the window shows its first
    // picture as soon as it maps.
    sdlSystems_ = SDL_INIT_EVENTS | SDL_INIT_TIMER;
    if (SDL_InitSubSystem(sdlSystems_) != 0) {
        logError("app", std::string("SDL failed to start: ") + SDL_GetError());
        sdlSystems_ = 0;
        exitCode_ = 1;
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);

    if (!options_.headless) {
        // The sound device is probed beside the window and the first frame instead of before
        // them; until it is there the game's sound requests are kept and then replayed.
        SdlWindow::applyHints();
        auto audio = std::make_unique<DeferredAudioBackend>(
            []() -> std::unique_ptr<AudioBackend> { return SdlAudioBackend::open(); },
            DeferredAudioBackend::Start::Later);
        audio_ = audio.get();
        AudioEngine::getInstance()->setBackend(std::move(audio));
    }

    if (options_.headless) {
        window_ = SdlWindow::offscreen(options_.windowWidth, options_.windowHeight);
    } else {
        SdlWindow::Options wo;
        wo.width = options_.windowWidth;
        wo.height = options_.windowHeight;
        wo.context = delegate.contextAttributes();
        // A fixed-step run goes as fast as it can; waiting for the screen would only slow it.
        wo.vsync = !options_.fixedStep;
        window_ = SdlWindow::plan(wo);
    }
    if (!window_) {
        exitCode_ = 1;
        return false;
    }
    Director* director = Director::getInstance();
    director->setFrameView(window_);
    updateFrameSize();
    // The first screen's pictures are decoded while it is built, not after.
    prefetch_ = std::make_unique<PicturePrefetch>();
    Texture::setFileTextureHook([prefetch = prefetch_.get()](const Texture& t) { prefetch->decodeAhead(t); });
    const bool launched = delegate.applicationDidFinishLaunching();
    if (!launched) {
        stopDecodingAhead();
        logError("app", "launch failed");
        exitCode_ = 1;
        return false;
    }

    if (window_->isPlanned() && !openWindow(director->getRunningScene())) {
        stopDecodingAhead();
        exitCode_ = 1;
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(window_->sdlRenderer());
    renderer_->takeDecodesFrom(prefetch_.get());
    // Pixels that stay between frames are drawn again only where the scene changed; a GL back
    // buffer is drawn whole, and only when something changed.
    renderer_->setRedraw(window_->keepsPixels() ? SdlRenderer::Redraw::ChangedAreas
                                                : SdlRenderer::Redraw::WhenChanged);

    SdlInput::Handlers handlers;
    handlers.quit = [this] { quit(0); };
    handlers.background = [this] { delegate_->applicationDidEnterBackground(); };
    handlers.foreground = [this] {
        delegate_->applicationWillEnterForeground();
        lastCounter_ = SDL_GetPerformanceCounter();
    };
    handlers.resized = [this] {
        updateFrameSize();
        // A new window surface starts blank.
        renderer_->invalidate();
        window_->showWholeNextTime();
    };
    handlers.exposed = [this] { window_->showWholeNextTime(); };
    input_ = std::make_unique<SdlInput>(*window_, std::move(handlers));

    if (!options_.headless) {
        // SDL starts with text entry on; it runs only while an edit box holds the focus.
        SDL_StopTextInput();
        const auto activate = [this](bool on) {
            if (!on) {
                SDL_StopTextInput();
                return;
            }
            // The input method shows its candidates beside the box being typed into.
            if (auto* box = dynamic_cast<Node*>(TextInput::shared().client())) {
                const Size size = box->getContentSize();
                const Vec2 a = input_->designToPoints(box->convertToWorldSpace(Vec2(0, size.height)));
                const Vec2 b = input_->designToPoints(box->convertToWorldSpace(Vec2(size.width, 0)));
                SDL_Rect r{int(std::min(a.x, b.x)), int(std::min(a.y, b.y)),
                           int(std::fabs(b.x - a.x)), int(std::fabs(b.y - a.y))};
                SDL_SetTextInputRect(&r);
            }
            SDL_StartTextInput();
        };
        TextInput::shared().setActivationHandler(activate);
        // A box the first screen focused while it was built, before there was a window.
        if (TextInput::shared().active()) activate(true);
    }
    // The window may not be the size planned (a screen too small for it, HiDPI).
    updateFrameSize();

    logDebug("app", "window ready " +
                        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - startedAt_)
                                           .count()) +
                        " ms after start");
    started_ = true;
    lastCounter_ = SDL_GetPerformanceCounter();
    return true;
}

bool DesktopApp::openWindow(Node* firstScreen) {
    // Connecting to the display takes about as long as rendering the first screen's texts: a
    // helper renders them meanwhile. Until it is joined this thread touches no node, font or
    // texture, only SDL's video.
    std::thread texts([firstScreen] {
        Label::renderShownUnder(firstScreen);
        // SDL keeps this thread's error text in thread storage that it frees only for threads
        // it started itself.
        SDL_TLSCleanup();
    });
    std::string error;
    bool opened = false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open the window on (") + SDL_GetError() +
                "); run under xvfb-run -a, or with --headless";
    } else {
        sdlSystems_ |= SDL_INIT_VIDEO;
        opened = window_->openPlanned();  // logs why not itself
    }
    texts.join();
    if (!error.empty()) logError("window", error);
    if (!opened) return false;
    if (audio_) audio_->start();
    return true;
}

void DesktopApp::updateFrameSize() {
    if (!window_) return;
    // Some window systems report an empty drawable while minimised; the last real size stands.
    const Size frame = window_->getFrameSize();
    if (frame.width >= 1 && frame.height >= 1) Director::getInstance()->setFrameSize(frame);
}

void DesktopApp::deliver(SDL_Event& event) {
    // With a window the injected event queues up behind the real ones, as if the user did it.
    if (!options_.headless && SDL_PushEvent(&event) == 1) return;
    input_->handle(event);
}

void DesktopApp::installStopSignals() {
    // Ours instead of SDL's, which would make SIGINT and SIGTERM a quit event and leave SIGHUP
    // to end the program on the spot; here all three take the orderly way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    gStopSignal = 0;
    static_assert(std::size(kStopSignals) == kStopSignalCount);
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &action, &previousSignals_[i]);
    signalsInstalled_ = true;
}

void DesktopApp::restoreStopSignals() {
    if (!signalsInstalled_) return;
    for (size_t i = 0; i < std::size(kStopSignals); ++i)
        sigaction(kStopSignals[i], &previousSignals_[i], nullptr);
    signalsInstalled_ = false;
    gStopSignal = 0;
}

bool DesktopApp::frame() {
    if (const int signal = gStopSignal; signal != 0 && !quitting_) {
        gStopSignal = 0;
        logInfo("app", std::string("asked to stop (") + strsignal(signal) + "); closing");
        quit(0);
    }
    if (!started_ || quitting_) return false;
    Director* director = Director::getInstance();

    const uint64_t now = SDL_GetPerformanceCounter();
    const double realDt = double(now - lastCounter_) / double(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    const double dt = options_.fixedStep ? 1.0 / 60.0 : std::min(realDt, kMaxRealStep);

    // The device is taken over as soon as the probe is done, even if the game plays nothing.
    if (audio_ && AudioEngine::getInstance()->backend() != audio_) audio_ = nullptr;  // replaced
    if (audio_ && !audioReported_ && audio_->poll()) {
        audioReported_ = true;
        logDebug("app", "sound device ready " +
                            std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - startedAt_)
                                               .count()) +
                            " ms after start");
    }

    const bool inBackground = input_->isInBackground();
    if (script_ && !inBackground) {
        script_->onFrame(dt);
        // Headless, nobody could close the window: the session is the whole run. A screenshot
        // asked for on the command line still decides when it ends.
        if (options_.headless && options_.screenshotFile.empty() && script_->finished()) quit(0);
    }

    SDL_Event e;
    while (SDL_PollEvent(&e)) input_->handle(e);
    if (quitting_ && pendingShot_.empty()) return false;

    if (input_->isInBackground()) {
        // Nothing runs in the background; wake up now and then for the restore event.
        SDL_WaitEventTimeout(nullptr, 100);
        return !quitting_;
    }

    if (options_.fixedStep)
        director->step(float(dt));
    else
        director->mainLoop(float(dt));
    elapsed_ += dt;

    if (!options_.screenshotFile.empty() && pendingShot_.empty() &&
        elapsed_ + 1e-9 >= options_.screenshotAfter) {
        pendingShot_ = options_.screenshotFile;
        shotFromScript_ = false;
        quitting_ = true;
    }

    // Headless runs draw only when a picture is asked for.
    const bool draw = director->isAnimating() && (!options_.headless || !pendingShot_.empty());
    if (draw) {
        drawFrame();
        if (!pendingShot_.empty()) {
            if (!renderer_->saveScreenshot(pendingShot_)) shotFailed();
            pendingShot_.clear();
        }
        window_->flushPresent(renderer_->changedAreas());
        ++framesShown_;
        if (!firstFrameShown_) {
            firstFrameShown_ = true;
            stopDecodingAhead();
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - startedAt_);
            logDebug("app", "first frame shown " + std::to_string(ms.count()) + " ms after start");
        }
    } else if (!pendingShot_.empty()) {
        logError("render", "drawing is stopped, so there is no picture for " + pendingShot_);
        shotFailed();
        pendingShot_.clear();
    }

    if (!options_.fixedStep) {
        // vsync paces most screens; the cap keeps fast ones (and no-vsync drivers) at 60 fps.
        // SDL_Delay sleeps whole milliseconds, which rounds 16.7 ms frames down to 62 fps.
        const double spent =
            double(SDL_GetPerformanceCounter() - now) / double(SDL_GetPerformanceFrequency());
        const double interval = director->getAnimationInterval();
        lastWaitMs_ = 0;
        if (spent < interval) {
            const auto before = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(std::chrono::duration<double>(interval - spent));
            lastWaitMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
        }
    }
    return !quitting_;
}

void DesktopApp::shotFailed() {
    if (shotFromScript_ && script_)
        script_->screenshotFailed(pendingShot_);
    else if (exitCode_ == 0)
        exitCode_ = 1;
}

void DesktopApp::drawFrame() {
    // drawScene opens and closes the renderer's frame itself.
    Director::getInstance()->drawScene(*renderer_);
}

void DesktopApp::stopDecodingAhead() {
    Texture::setFileTextureHook(nullptr);
    if (renderer_) renderer_->takeDecodesFrom(nullptr);
    prefetch_.reset();
}

void DesktopApp::shutdown() {
    stopDecodingAhead();
    if (sdlSystems_ == 0) {
        restoreStopSignals();
        return;
    }
    // The orderly end, whatever asked for it, while the scene can still save what it holds.
    if (started_ && delegate_) delegate_->applicationWillTerminate();
    if (started_ && elapsed_ > 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
        logDebug("app", std::to_string(framesShown_) + " frames shown in " + std::to_string(seconds) +
                            " s of real time, " + std::to_string(elapsed_) + " s of game time");
    }
    Director* director = Director::getInstance();
    if (director->getFrameView() == window_.get()) director->setFrameView(nullptr);
    TextInput::shared().setActivationHandler(nullptr);
    // Waits for a sound probe still running, so SDL's audio is closed before SDL goes.
    if (audio_ && AudioEngine::getInstance()->backend() == audio_) AudioEngine::getInstance()->setBackend(nullptr);
    audio_ = nullptr;
    audioReported_ = false;
    if (script_) scriptError_ = script_->error();
    script_.reset();
    input_.reset();
    renderer_.reset();
    window_.reset();
    IMG_Quit();
    // Video was started on its own, and took the events subsystem once more as it did: quit in
    // the same steps, or the events (and their queue) would outlive this runner.
    if (sdlSystems_ & SDL_INIT_VIDEO) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_QuitSubSystem(sdlSystems_ & ~Uint32(SDL_INIT_VIDEO));
    sdlSystems_ = 0;
    started_ = false;
    restoreStopSignals();
}

// ---- scripted sessions ----

bool DesktopApp::openScript() {
    namespace fs = std::filesystem;
    const std::string& path = options_.scriptFile;
    Host& host = *this;
    std::error_code ec;
    // A file is read whole and checked before the session starts; standard input or a pipe is
    // read a line at a time as the session goes, so another program can answer what it sees.
    if (path == kScriptFromStdin || fs::is_fifo(path, ec)) {
        const bool fromStdin = path == kScriptFromStdin;
        // Opening a pipe waits for its writer, here before the window opens; reading it never
        // waits in a frame: a thread reads and the session takes the lines as they come.
        const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            logError("script", path + ": cannot read the script (" + std::strerror(errno) + ")");
            return false;
        }
        auto reader = std::make_shared<ScriptLineReader>(fd, !fromStdin, path);
        script_ = std::make_unique<ScriptRunner>([reader] { return reader->next(); },
                                                 scriptShapes_, host);
        return true;
    }
    SessionScript script;
    std::string error;
    if (!SessionScript::load(path, script, error, scriptShapes_)) {
        logError("script", error);
        return false;
    }
    script_ = std::make_unique<ScriptRunner>(std::move(script), host);
    return true;
}

void DesktopApp::addScriptCommand(ScriptCommandShape shape, ScriptCommandRun run) {
    scriptShapes_.erase(std::remove_if(scriptShapes_.begin(), scriptShapes_.end(),
                                       [&](const ScriptCommandShape& s) { return s.name == shape.name; }),
                        scriptShapes_.end());
    scriptCommands_[shape.name] = std::move(run);
    scriptShapes_.push_back(std::move(shape));
}

bool DesktopApp::runProgramCommand(const ScriptCommand& command, std::optional<Vec2>& tapAt,
                                   std::string& error) {
    auto it = scriptCommands_.find(command.text);
    if (it == scriptCommands_.end() || !it->second)
        return Host::runProgramCommand(command, tapAt, error);
    return it->second(command, tapAt, error);
}

void DesktopApp::injectTouch(ScriptRunner::Phase phase, const Vec2& design) {
    const Vec2 p = input_->designToPoints(design);
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    if (phase == ScriptRunner::Phase::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = int(std::lround(p.x));
        e.motion.y = int(std::lround(p.y));
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.type = phase == ScriptRunner::Phase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == ScriptRunner::Phase::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = int(std::lround(p.x));
        e.button.y = int(std::lround(p.y));
    }
    deliver(e);
}

void DesktopApp::injectBackKey() {
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        deliver(e);
    }
}

void DesktopApp::injectKey(const std::string& name) {
    static const std::map<std::string, std::pair<SDL_Keycode, SDL_Scancode>> kKeys = {
        {"up", {SDLK_UP, SDL_SCANCODE_UP}},          {"down", {SDLK_DOWN, SDL_SCANCODE_DOWN}},
        {"left", {SDLK_LEFT, SDL_SCANCODE_LEFT}},    {"right", {SDLK_RIGHT, SDL_SCANCODE_RIGHT}},
        {"enter", {SDLK_RETURN, SDL_SCANCODE_RETURN}}, {"space", {SDLK_SPACE, SDL_SCANCODE_SPACE}}};
    auto it = kKeys.find(name);
    if (it == kKeys.end()) return;  // the parser knows the same names
    for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = it->second.first;
        e.key.keysym.scancode = it->second.second;
        deliver(e);
    }
}

void DesktopApp::injectText(const std::string& utf8) {
    for (const std::string& piece : textEventChunks(utf8)) {
        SDL_Event e;
        std::memset(&e, 0, sizeof e);
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, piece.data(), piece.size());
        deliver(e);
    }
}

void DesktopApp::screenshotNextFrame(const std::string& path) {
    pendingShot_ = path;
    shotFromScript_ = false;
}

bool DesktopApp::screenshot(const std::string& path) {
    // Written after this frame is drawn; the runner learns of a failure through the exit code.
    pendingShot_ = path;
    shotFromScript_ = true;
    return true;
}

void DesktopApp::quit(int exitCode) {
    quitting_ = true;
    if (exitCode != 0 || exitCode_ == 0) exitCode_ = exitCode;
}

std::optional<Vec2> DesktopApp::findNode(const std::string& name) {
    return testing::findVisibleNodeCentre(name);
}

bool DesktopApp::useDataDir(const std::string& requested, std::string& error) {
    namespace fs = std::filesystem;
    FileUtils* files = FileUtils::getInstance();
    std::string dir = requested;
    if (dir.empty()) {
        dir = files->getWritablePath();
        if (!dir.empty() && dir.front() == '/') return true;
    }
    std::error_code ec;
    const fs::path absolute = fs::absolute(dir, ec).lexically_normal();
    if (ec) {
        error = "cannot place the data folder " + dir + ": " + ec.message();
        return false;
    }
    if (requested.empty())
        logWarn("app", "the default data folder \"" + dir + "\" is relative (HOME is not set?); "
                       "settings and saves go to " + absolute.string() + "; --data-dir DIR picks another");
    if (fs::exists(absolute, ec) && !fs::is_directory(absolute, ec)) {
        error = "the data folder " + absolute.string() + " is a file, not a folder";
        return false;
    }
    fs::create_directories(absolute, ec);
    if (ec) {
        error = "cannot create the data folder " + absolute.string() + ": " + ec.message();
        return false;
    }
    files->setWritablePath(absolute.string());
    return true;
}

}  // namespace zen
