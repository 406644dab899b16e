// Runs the engine for a host that has no window of ours: it hands over its pixels each frame,
// its touches, its back key and its life cycle, all on one thread of its own (the render thread).
#pragma once

#include <memory>
#include <map>

#include "engine/core/Math.h"
#include "engine/sdl/AppDelegate.h"
#include "engine/sdl/FrameClock.h"
#include "engine/sdl/HostSurface.h"

namespace zen {

class DeferredAudioBackend;

// The calling thread becomes the engine's main thread at start(); every call after it must come
// from that thread. Drawing is SDL's software renderer on a surface over the host's buffer, so
// no display is needed; sound goes through SDL2_mixer when the machine has a sound device
// (probed on a worker, as the desktop does) and the game stays silent when it has none.
class SurfaceRunner {
public:
    struct Options {
        // Where the elapsed time comes from (tests step it by hand); the default is real time.
        FrameClock::Source clock;
        // False: no sound device is looked for at all (tests that check pixels only).
        bool sound = true;
    };

    SurfaceRunner();
    explicit SurfaceRunner(Options options);
    ~SurfaceRunner();
    SurfaceRunner(const SurfaceRunner&) = delete;
    SurfaceRunner& operator=(const SurfaceRunner&) = delete;

    // Takes the surface's size in pixels, starts the sound probe, then launches the delegate,
    // which must outlive shutdown() (or the runner). False (one log line) when the size is
    // unusable or the launch fails; nothing else then does anything until a start() that works.
    bool start(AppDelegate& delegate, int width, int height);
    bool isStarted() const { return started_; }

    // The surface has a new size; the screens re-fit now, before the next frame's buffer.
    // An unusable size is logged and ignored.
    void resize(int width, int height);

    // One frame: the clock moves on by the real time since the last frame (capped, like the
    // desktop loop), then the scene is drawn into `pixels`. A buffer of another size than the
    // surface's counts as the surface's new size. False, with the buffer untouched, before
    // start, while paused, or for a buffer that cannot be drawn into (one log line per kind of
    // trouble, not one per frame).
    bool frame(const HostSurface::Pixels& pixels);

    // Touches in surface pixels (origin top-left, y down), by the host's pointer id. Ignored
    // before start, while paused, and at positions that are not numbers.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    // A press and release of the back key.
    void backKey();

    // Background and foreground: the delegate's hooks (by default the Director's clock and
    // drawing, the music and the effects). A touch still down when pausing is cancelled; the
    // time spent paused is not replayed. Each is ignored when already in that state.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Tells the delegate (applicationWillTerminate) while the scene still runs, then lets go of
    // the surface and the sound device. Safe to call twice, and without a start.
    void shutdown();

    // The sound back-end the AudioEngine holds (null without sound); its device comes later.
    DeferredAudioBackend* audio() const { return audio_; }
    // The surface of the latest frame (null before the first).
    HostSurface* surface() const { return surface_.get(); }

private:
    Vec2 toDesign(float x, float y) const;
    bool acceptsTouch(float x, float y) const;
    bool useBuffer(const HostSurface::Pixels& pixels);
    void cancelTouches();
    // Lets go of the surface, the sound device and the delegate.
    void release();

    Options options_;
    FrameClock clock_;
    AppDelegate* delegate_ = nullptr;
    std::shared_ptr<HostSurface> surface_;
    DeferredAudioBackend* audio_ = nullptr;  // owned by the AudioEngine
    std::map<int, Vec2> touches_;            // pointer ids down now, with their last place
    bool started_ = false;
    bool paused_ = false;
    bool reportedBadBuffer_ = false;
};

}  // namespace zen
