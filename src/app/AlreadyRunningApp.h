// What a second game on a data folder shows in its window: one line saying the first one has it.
#pragma once

#include "engine/sdl/AppDelegate.h"

// The whole program of a second instance: the home background and the line, until the window
// is closed. It loads only assets; nothing in the data folder is opened.
class AlreadyRunningApp : public zen::AppDelegate {
public:
    static constexpr const char* kTextKey = "alreadyRunning";
    static constexpr const char* kBackground = "background/home_ui_bg.jpg";

    bool applicationDidFinishLaunching() override;
};
