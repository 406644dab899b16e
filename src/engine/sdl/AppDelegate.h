// What the program hands the desktop runner: its launch, and what to do on going away and coming back.
#pragma once

namespace zen {

// Asked for before the window exists.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamples = 0;
};

class AppDelegate {
public:
    virtual ~AppDelegate() = default;

    virtual ContextAttributes contextAttributes() const { return {}; }
    // Window, design resolution and first scene; false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    // The defaults pause the main loop, stop drawing and pause the music and every effect, and
    // undo exactly that; nothing is reloaded.
    virtual void applicationDidEnterBackground();
    virtual void applicationWillEnterForeground();
    // The program is about to end in order (the window closed, a stop signal, the script or
    // the screenshot done), while the scene still runs; nothing is done by default.
    virtual void applicationWillTerminate() {}
};

}  // namespace zen
