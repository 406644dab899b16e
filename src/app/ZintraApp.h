// The program's application delegate: sets up the window's design resolution and the first scene.
#pragma once

#include <functional>

#include "engine/sdl/AppDelegate.h"

namespace zen {
class Scene;
}

class ZintraApp : public zen::AppDelegate {
public:
    // Builds the first scene; the demo scene until the game's screens exist.
    using SceneFactory = std::function<zen::Scene*()>;
    explicit ZintraApp(SceneFactory firstScene = {});

    bool applicationDidFinishLaunching() override;

private:
    SceneFactory firstScene_;
};
