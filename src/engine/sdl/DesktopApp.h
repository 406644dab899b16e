// The desktop runner: window, renderer, input, sound and the main loop around the Director,
// plus screenshots and scripted sessions.
#pragma once

#include <signal.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/AppDelegate.h"
#include "engine/sdl/DesktopOptions.h"
#include "engine/sdl/ScriptRunner.h"

union SDL_Event;

namespace zen {

class DeferredAudioBackend;
class Node;
class PicturePrefetch;
class SdlInput;
class SdlRenderer;
class SdlWindow;

class DesktopApp : private ScriptRunner::Host {
public:
    // `--script -` reads the script from standard input, a line at a time as the session runs.
    static constexpr const char* kScriptFromStdin = "-";
    // The script command "window W H" resizes the window (not the headless surface).
    static constexpr const char* kWindowCommand = "window";

    explicit DesktopApp(DesktopOptions options);
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // start(), then frame() until it returns false, then shutdown(). Returns the exit code.
    // SIGTERM, SIGINT and SIGHUP end the loop at the next frame, the way closing the window
    // does; shutdown() tells the delegate first (applicationWillTerminate).
    int run(AppDelegate& delegate);

    // Opens the window (or the off-screen surface when headless), starts probing for the sound
    // device beside it, then launches the delegate. False (exit code set, one log line) when
    // that is impossible.
    bool start(AppDelegate& delegate);
    // One pass of the main loop: script, events, clock, drawing, presenting. False once the
    // program should end.
    bool frame();
    // Milliseconds the last frame() slept to keep to 60 frames a second (its own work is the rest).
    double lastFrameWaitMs() const { return lastWaitMs_; }
    void shutdown();

    // How the program runs a command it adds to the script language (see ScriptRunner::Host).
    using ScriptCommandRun =
        std::function<bool(const ScriptCommand&, std::optional<Vec2>& tapAt, std::string& error)>;
    // Adds a program command to scripts; call before start(). A second command of a name
    // replaces the first.
    void addScriptCommand(ScriptCommandShape shape, ScriptCommandRun run);

    // The next frame is drawn (headless too) and written to `path` as a PNG, as a script's
    // `screenshot` is; a picture that cannot be written sets exit code 1.
    void screenshotNextFrame(const std::string& path);

    int exitCode() const { return exitCode_; }
    void requestQuit(int exitCode = 0) { quit(exitCode); }

    SdlWindow* window() const { return window_.get(); }
    SdlRenderer* renderer() const { return renderer_.get(); }
    SdlInput* input() const { return input_.get(); }
    // The sound back-end given to the AudioEngine (null headless); its device arrives later.
    DeferredAudioBackend* audio() const { return audio_; }
    const std::string& scriptError() const;

    // Makes the player's folder absolute once, against the current directory, so nothing later
    // prefixes it again: `requested` (from --data-dir) when given, else whatever FileUtils would
    // use (a relative default when HOME is unset). Creates it. False, with one line in error,
    // when it cannot be used (a file of that name, no permission).
    static bool useDataDir(const std::string& requested, std::string& error);

private:
    // ScriptRunner::Host
    void injectTouch(ScriptRunner::Phase phase, const Vec2& design) override;
    void injectBackKey() override;
    void injectKey(const std::string& name) override;
    void injectText(const std::string& utf8) override;
    bool screenshot(const std::string& path) override;
    void quit(int exitCode) override;
    std::optional<Vec2> findNode(const std::string& name) override;
    bool runProgramCommand(const ScriptCommand& command, std::optional<Vec2>& tapAt,
                           std::string& error) override;
    bool openScript();
    bool resizeWindow(int width, int height, std::string& error);

    void installStopSignals();
    void restoreStopSignals();
    void deliver(SDL_Event& event);
    void updateFrameSize();
    void drawFrame();
    void shotFailed();
    void stopDecodingAhead();
    // Connects to the display and opens the planned window; false with a log line.
    bool openWindow(Node* firstScreen);

    DesktopOptions options_;
    AppDelegate* delegate_ = nullptr;
    std::shared_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<PicturePrefetch> prefetch_;  // until the first frame is shown
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<ScriptRunner> script_;
    ScriptCommandShapes scriptShapes_;
    std::map<std::string, ScriptCommandRun> scriptCommands_;
    std::string scriptError_;  // kept once the runner is gone
    std::string pendingShot_;
    bool shotFromScript_ = false;
    bool started_ = false;
    bool quitting_ = false;
    int exitCode_ = 0;
    double elapsed_ = 0;
    uint64_t lastCounter_ = 0;
    uint32_t sdlSystems_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
    bool firstFrameShown_ = false;
    uint64_t framesShown_ = 0;
    double lastWaitMs_ = 0;
    DeferredAudioBackend* audio_ = nullptr;  // owned by the AudioEngine
    bool audioReported_ = false;
    // What handled the stop signals before this run, put back when it ends.
    static constexpr size_t kStopSignalCount = 3;
    struct sigaction previousSignals_[kStopSignalCount] = {};
    bool signalsInstalled_ = false;
};

}  // namespace zen
