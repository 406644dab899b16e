// The game as the desktop program starts it: the shared application delegate on the simulated host.
#include "app/DesktopGame.h"

#include <utility>

#include "platform/desktop/DesktopHost.h"

DesktopGame::DesktopGame(SceneFactory firstScene, Orvane::DesktopHostOptions host)
    : ZintraApp(std::move(firstScene),
                [host = std::move(host)] { Orvane::DesktopHost::installFromOptions(host); }) {}
