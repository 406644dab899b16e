// The game as the desktop program starts it: the shared application delegate on the simulated host.
#pragma once

#include "game/ZintraApp.h"
#include "platform/desktop/DesktopHostOptions.h"

class DesktopGame : public ZintraApp {
public:
    // Whose clock times the simulated host's answers (the SDK's start, an ad's length, the
    // exchange service's replies).
    enum class HostClock {
        Real,  // the wall clock, as a device's host does
        Game,  // the game's own clock: a --fixed-step run races ahead of the wall clock, and its
               // host must answer at the same game time on every run, not after the game has
               // moved on (the home screen stops waiting for the SDK after 15 s of game time)
    };

    // The host answers as `host` says (--pp, --ads, --exchange, --installed).
    explicit DesktopGame(SceneFactory firstScene = {}, Orvane::DesktopHostOptions host = {},
                         HostClock clock = HostClock::Real);
};
