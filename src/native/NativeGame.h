// The game as a Java host runs it: started on the host's folders, drawn into its buffer, fed its
// touches, keys and typed text, paused and resumed, all on the host's render thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/sdl/FrameClock.h"
#include "platform/jni/GameLifecycle.h"

class ZintraApp;

namespace zen {
class ProfileLock;
class SurfaceRunner;
}  // namespace zen

// One game per process. The thread that calls start() is the engine's thread until shutdown():
// every other call must come from it, and one from another thread is refused (one log line per
// run) instead of touching the game's state under its feet. The host's answers to the game's
// requests are not calls of this class; they may come from any thread (NativeEntries.cpp).
//
// A second start() while the game runs is refused and changes nothing. After shutdown() the game
// has let go of everything (scene, settings store, data folder's lock, surface, sound device), so
// a later start() begins as a new process would, from any thread and on any folder: a host
// activity that is destroyed and created again in the same process starts the game again.
class NativeGame final : public Orvane::GameLifecycle {
public:
    // What a test changes; a host never needs to.
    struct Options {
        // Where the elapsed time between frames comes from; the default is real time.
        zen::FrameClock::Source clock;
        // False: no sound device is looked for.
        bool sound = true;
    };

    static NativeGame& shared();

    // Used from the next start() on.
    void setOptions(Options options);

    // Takes `writableFolder` (created when missing) with the data folder's lock, reads every
    // asset from `assetFolder`, and launches the game on a surface of width × height pixels.
    // False, with one log line and nothing held, when the game runs already, a folder cannot be
    // used, another process holds the data folder, or the launch fails.
    bool start(const std::string& writableFolder, const std::string& assetFolder, int width,
               int height) override;
    bool isRunning() const { return running_.load(); }

    // The surface's new size; the next frame's buffer has it.
    void surfaceChanged(int width, int height) override;

    // One frame into the host's buffer of `capacityBytes` bytes at `pixels` (null when it is not
    // a direct buffer): the surface's width × height pixels, four bytes each (red, green, blue,
    // alpha), rows from the top with no gap. False, with the buffer untouched, while paused,
    // before start, and for a buffer that is missing or too small (one log line until a frame
    // is drawn again).
    bool frame(void* pixels, int64_t capacityBytes) override;

    void touchBegan(int pointerId, float x, float y) override;
    void touchMoved(int pointerId, float x, float y) override;
    void touchEnded(int pointerId, float x, float y) override;
    void touchCancelled(int pointerId, float x, float y) override;
    void backKey() override;

    // Typed text for the edit box that has the focus (UTF-8), the key that deletes the character
    // before the caret, and the key that ends the entry. Nothing happens while no box has it, or
    // while paused. The host hears through its "setKeyboardVisible(boolean)" method, on the
    // engine's thread, each time a box takes the focus or the last one lets it go.
    void textInput(const std::string& utf8) override;
    void textDelete() override;
    void textDone() override;

    // The game's word on a request the host's exchange service recorded but never heard charged
    // (the host was ended between the two), as the desktop's service asks it at start: the price
    // is taken now, it had been taken already, or the request is refused (no such card, or the
    // gems are gone). Empty when the game cannot tell now (not running, or its settings cannot
    // be read): the host asks again at a later start.
    using ChargeWord = Orvane::GameLifecycle::ChargeWord;
    std::optional<ChargeWord> chargeExchange(const std::string& productId) override;

    void pause() override;
    void resume() override;

    // The screens save what they hold, then everything is let go of (see the class comment).
    void shutdown() override;

    // Surface size now (0 × 0 before start).
    int width() const { return width_; }
    int height() const { return height_; }

private:
    NativeGame() = default;
    // True on the engine's thread of a running game. A call from another thread while the game
    // runs logs one line per run naming `entry`; before start the call just does nothing.
    bool onEngineThread(const char* entry) const;
    bool launch(const std::string& writableFolder, const std::string& assetFolder, int width,
                int height);
    bool takeFolders(const std::string& writableFolder, const std::string& assetFolder);
    void abandonLaunch();
    void release();

    Options options_;
    std::unique_ptr<ZintraApp> app_;
    std::unique_ptr<zen::SurfaceRunner> runner_;
    std::unique_ptr<zen::ProfileLock> lock_;
    std::atomic<bool> running_{false};
    std::atomic<std::thread::id> engineThread_{};
    mutable std::atomic<bool> reportedWrongThread_{false};
    const char* reportedBuffer_ = nullptr;  // the buffer trouble logged last; null after a frame
    int width_ = 0;
    int height_ = 0;
};
