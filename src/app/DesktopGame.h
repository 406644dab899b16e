// The game as the desktop program starts it: the shared application delegate on the simulated host.
#pragma once

#include "game/ZintraApp.h"
#include "platform/desktop/DesktopHostOptions.h"

class DesktopGame : public ZintraApp {
public:
    // The host answers as `host` says (--pp, --ads, --exchange, --installed).
    explicit DesktopGame(SceneFactory firstScene = {}, Orvane::DesktopHostOptions host = {});
};
