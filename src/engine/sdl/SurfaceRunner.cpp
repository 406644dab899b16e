// The engine driven by a host: its buffer, its clock ticks, its touches and its life cycle.
#include "engine/sdl/SurfaceRunner.h"

#include <SDL2/SDL_image.h>

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/sdl/DeferredAudioBackend.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/services/AudioEngine.h"

namespace zen {

SurfaceRunner::SurfaceRunner() : SurfaceRunner(Options{}) {}

SurfaceRunner::SurfaceRunner(Options options)
    : options_(std::move(options)), clock_(options_.clock) {}

SurfaceRunner::~SurfaceRunner() { shutdown(); }

bool SurfaceRunner::start(AppDelegate& delegate, int width, int height) {
    if (started_) {
        logWarn("surface", "the game is running already; a second start is ignored");
        return false;
    }
    if (width < 1 || height < 1 || width > HostSurface::kMaxSide ||
        height > HostSurface::kMaxSide) {
        logError("surface", "cannot start on a surface of " + std::to_string(width) + "x" +
                                std::to_string(height) + " pixels");
        return false;
    }
    // Whichever thread the host runs its frames on is the engine's from now on.
    mainThread::adopt();
    // Pictures are scaled smoothly, as in the window; set before the sound worker starts.
    SdlWindow::applyHints();
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (options_.sound) {
        // Only SDL's audio subsystem is started, by the probe itself: there is no video here.
        auto audio = std::make_unique<DeferredAudioBackend>(
            []() -> std::unique_ptr<AudioBackend> { return SdlAudioBackend::open(); });
        audio_ = audio.get();
        AudioEngine::getInstance()->setBackend(std::move(audio));
    }

    Director* director = Director::getInstance();
    director->setFrameView(nullptr);  // the first frame's buffer brings the surface
    director->setFrameSize(Size(float(width), float(height)));
    delegate_ = &delegate;
    bool launched = false;
    try {
        launched = delegate.applicationDidFinishLaunching();
    } catch (...) {
        release();  // the sound device and the pictures' decoders go with a launch that threw
        throw;
    }
    if (!launched) {
        logError("surface", "launch failed");
        release();
        return false;
    }
    started_ = true;
    clock_.restart();
    return true;
}

void SurfaceRunner::resize(int width, int height) {
    if (!started_) return;
    if (width < 1 || height < 1 || width > HostSurface::kMaxSide ||
        height > HostSurface::kMaxSide) {
        logWarn("surface", "surface size " + std::to_string(width) + "x" +
                               std::to_string(height) + " ignored");
        return;
    }
    Director::getInstance()->setFrameSize(Size(float(width), float(height)));
}

bool SurfaceRunner::useBuffer(const HostSurface::Pixels& pixels) {
    const char* why = nullptr;
    if (!HostSurface::isUsable(pixels, &why)) {
        if (!reportedBadBuffer_) {
            logError("surface", "frame not drawn: the host's buffer has " + std::string(why) +
                                    " (" + std::to_string(pixels.width) + "x" +
                                    std::to_string(pixels.height) + ", stride " +
                                    std::to_string(pixels.strideBytes) + ")");
        }
        reportedBadBuffer_ = true;
        return false;
    }
    reportedBadBuffer_ = false;
    if (surface_ && surface_->fits(pixels)) {
        surface_->repoint(pixels.data);
        return true;
    }
    // A new size: a renderer of its own, its pictures sent to it again as they are drawn.
    std::shared_ptr<HostSurface> next = HostSurface::over(pixels);
    if (!next) return false;
    Director::getInstance()->setFrameView(next);
    surface_ = std::move(next);
    return true;
}

bool SurfaceRunner::frame(const HostSurface::Pixels& pixels) {
    if (!started_ || paused_) return false;
    if (!useBuffer(pixels)) return false;
    if (audio_ && AudioEngine::getInstance()->backend() != audio_) audio_ = nullptr;  // replaced
    if (audio_) audio_->poll();
    Director* director = Director::getInstance();
    director->mainLoop(float(clock_.tick()));
    if (!director->isAnimating()) return false;
    director->drawScene(surface_->renderer());
    // The host shows the buffer as it stands, alpha included, and the software blitter's alpha
    // sums can leave a blended part a step short of opaque (253 over an opaque background).
    HostSurface::makeOpaque(pixels);
    return true;
}

Vec2 SurfaceRunner::toDesign(float x, float y) const {
    return Director::getInstance()->frameToDesign(Vec2(x, y));
}

bool SurfaceRunner::acceptsTouch(float x, float y) const {
    return started_ && !paused_ && std::isfinite(x) && std::isfinite(y);
}

void SurfaceRunner::touchBegan(int id, float x, float y) {
    if (!acceptsTouch(x, y)) return;
    const Vec2 at = toDesign(x, y);
    touches_[id] = at;
    Director::getInstance()->getEventDispatcher().dispatchTouchBegan(id, at);
}

void SurfaceRunner::touchMoved(int id, float x, float y) {
    auto it = touches_.find(id);
    if (!acceptsTouch(x, y) || it == touches_.end()) return;
    it->second = toDesign(x, y);
    Director::getInstance()->getEventDispatcher().dispatchTouchMoved(id, it->second);
}

void SurfaceRunner::touchEnded(int id, float x, float y) {
    auto it = touches_.find(id);
    if (!acceptsTouch(x, y) || it == touches_.end()) return;
    const Vec2 at = toDesign(x, y);
    touches_.erase(it);
    Director::getInstance()->getEventDispatcher().dispatchTouchEnded(id, at);
}

void SurfaceRunner::touchCancelled(int id, float x, float y) {
    auto it = touches_.find(id);
    if (!started_ || paused_ || it == touches_.end()) return;
    // The system took the finger away; where it was last seen stands if the host gives no place.
    const Vec2 at = std::isfinite(x) && std::isfinite(y) ? toDesign(x, y) : it->second;
    touches_.erase(it);
    Director::getInstance()->getEventDispatcher().dispatchTouchCancelled(id, at);
}

void SurfaceRunner::cancelTouches() {
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    const std::map<int, Vec2> down = std::move(touches_);
    touches_.clear();
    for (const auto& [id, at] : down) events.dispatchTouchCancelled(id, at);
}

void SurfaceRunner::backKey() {
    if (!started_ || paused_) return;
    EventDispatcher& events = Director::getInstance()->getEventDispatcher();
    events.dispatchKey(KeyCode::Back, true);
    events.dispatchKey(KeyCode::Back, false);
}

void SurfaceRunner::pause() {
    if (!started_ || paused_) return;
    // The finger cannot be lifted while the game is away.
    cancelTouches();
    paused_ = true;
    delegate_->applicationDidEnterBackground();
}

void SurfaceRunner::resume() {
    if (!started_ || !paused_) return;
    paused_ = false;
    delegate_->applicationWillEnterForeground();
    clock_.restart();
}

void SurfaceRunner::shutdown() {
    if (!started_) return;
    // The orderly end, while the scene can still save what it holds.
    delegate_->applicationWillTerminate();
    release();
}

void SurfaceRunner::release() {
    started_ = false;
    paused_ = false;
    touches_.clear();
    Director* director = Director::getInstance();
    if (surface_ && director->getFrameView() == surface_.get()) director->setFrameView(nullptr);
    surface_.reset();
    // Waits for a sound probe still running, so SDL's audio is closed before SDL goes.
    if (audio_ && AudioEngine::getInstance()->backend() == audio_)
        AudioEngine::getInstance()->setBackend(nullptr);
    audio_ = nullptr;
    IMG_Quit();
    delegate_ = nullptr;
}

}  // namespace zen
