// The game's application delegate, which both shells start: design resolution, the SDK facade,
// the host the shell hands in, and the first scene.
#pragma once

#include <functional>

#include "engine/sdl/AppDelegate.h"

namespace zen {
class Scene;
}

// Going to the background and coming back keep the engine's defaults: the loop, the drawing, the
// music and every effect pause and resume where they were, and nothing is reloaded. Going to the
// background and ending both ask the screens to save the player's run first: a program in the
// background may be ended without another word.
class ZintraApp : public zen::AppDelegate {
public:
    static constexpr const char* kTitle = "Zintra";
    static constexpr double kFrameInterval = 1.0 / 60.0;
    static constexpr const char* kSdkReadyLine = "初始化MoxuSDK成功";
    static constexpr const char* kSdkFailedLine = "初始化MoxuSDK失败";

    // Builds the first scene; the home screen unless a factory says otherwise (--open VIEW).
    using SceneFactory = std::function<zen::Scene*()>;
    // Puts the shell's host in place: the desktop program's simulated one, or the bridge to the
    // Java host. Without one the game runs on the silent host, which answers every call "no".
    using HostInstaller = std::function<void()>;
    explicit ZintraApp(SceneFactory firstScene = {}, HostInstaller installHost = {});

    // Installs the shell's host before anything can call it (the writable folder, which a host's
    // files need, is chosen by then), starts the SDK facade without waiting for its answer, and
    // runs the first scene.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillTerminate() override;

    // The SDK's answer: one log line, and the cash features on or off for this run.
    static void onSdkInitialised(bool success);

private:
    SceneFactory firstScene_;
    HostInstaller installHost_;
};
