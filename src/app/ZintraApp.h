// The program's application delegate: sets up the window's design resolution and the first scene.
#pragma once

#include <functional>

#include "engine/sdl/AppDelegate.h"
#include "platform/desktop/DesktopHostOptions.h"

namespace zen {
class Scene;
}

class ZintraApp : public zen::AppDelegate {
public:
    // Builds the first scene; the demo scene until the game's screens exist.
    using SceneFactory = std::function<zen::Scene*()>;
    explicit ZintraApp(SceneFactory firstScene = {}, Orvane::DesktopHostOptions host = {});

    // Installs the simulated host before anything can call it; the writable folder is chosen by
    // then, which the host's exchange file needs.
    bool applicationDidFinishLaunching() override;

private:
    SceneFactory firstScene_;
    Orvane::DesktopHostOptions host_;
};
