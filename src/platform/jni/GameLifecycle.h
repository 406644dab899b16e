// What the host activity's life-cycle natives drive: the game as a library runs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Orvane {

// The life-cycle entries (LifecycleEntries.cpp) only turn Java arguments into these calls; the
// library's shell (src/native) implements them and installs itself when the library is loaded,
// so the bridge never reaches up into the game. Sizes and positions are the host surface's
// pixels.
class GameLifecycle {
public:
    // The game's word on a recorded request the host never heard charged.
    enum class ChargeWord { Taken = 0, TakenBefore = 1, Refused = 2 };

    // The one the entries call; null until the shell installs itself.
    static void install(GameLifecycle* lifecycle);
    static GameLifecycle* installed();

    virtual bool start(const std::string& writableFolder, const std::string& assetFolder,
                       int width, int height) = 0;
    virtual void surfaceChanged(int width, int height) = 0;
    // `pixels` null for a buffer that is not direct; `capacityBytes` -1 then.
    virtual bool frame(void* pixels, int64_t capacityBytes) = 0;
    virtual void touchBegan(int pointerId, float x, float y) = 0;
    virtual void touchMoved(int pointerId, float x, float y) = 0;
    virtual void touchEnded(int pointerId, float x, float y) = 0;
    virtual void touchCancelled(int pointerId, float x, float y) = 0;
    virtual void backKey() = 0;
    virtual void textInput(const std::string& utf8) = 0;
    virtual void textDelete() = 0;
    virtual void textDone() = 0;
    virtual std::optional<ChargeWord> chargeExchange(const std::string& productId) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void shutdown() = 0;

protected:
    ~GameLifecycle() = default;
};

}  // namespace Orvane
