// The main loop: running scene, virtual clock, design resolution and the per-frame services.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/ActionManager.h"
#include "engine/core/Math.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scheduler.h"

namespace zen {

class DrawContext;
class EventDispatcher;
class FrameView;
class Scene;

enum class ResolutionPolicy {
    // The design width always fills the screen width; the visible height follows the aspect.
    FixedWidth,
};

class Director {
public:
    static constexpr float kMaxStep = 1.0f / 60.0f;

    static Director* getInstance();

    // ---- scenes ----
    // The scene enters at once (or at the end of the current frame when called from inside one).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }

    // ---- time ----
    // Advances the virtual clock by `seconds` in equal steps of at most 1/60 s.
    void advance(double seconds);
    // One frame: main-thread tasks, then per-frame updates and timers, then actions, then the
    // autorelease pool. Does nothing while the main loop is paused.
    void step(float dt);
    // For a real-time loop: like step(), but the first frame after resume() gets dt = 0 so that
    // time spent in the background is not replayed.
    void mainLoop(float realDt);
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return lastDt_; }
    uint64_t getFrameCount() const { return frames_; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Drawing on/off (the desktop loop skips drawScene while stopped).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // Draws the running scene (when animating), and asks the frame view to show it unless the
    // context reports that nothing changed since the frame before.
    void drawScene(DrawContext& ctx);

    // ---- sizes ----
    void setFrameView(std::shared_ptr<FrameView> view);
    FrameView* getFrameView() const { return view_.get(); }
    // Pixels of the screen; set by the window back-end (default 720 × 1280). When the window
    // size in design units changes, the running scene and every scene or layer in it that was
    // window-sized take the new size (layers sized otherwise keep theirs).
    void setFrameSize(const Size& pixels);
    // Raised (a custom event without data) once the visible size in design units has changed,
    // after the window-sized scenes and layers have followed, so screens can fit themselves again.
    static constexpr const char* kEventVisibleSizeChanged = "zen_visible_size_changed";
    // Asks the frame view to keep a strip of that many design units along the bottom of the
    // window for the host (its banner), outside the game's view; 0 gives it back. The frame size
    // then covers only the area above the strip, and what is drawn below y = 0 shows in it.
    // False, with nothing changed, when there is no frame view or it cannot.
    bool reserveBottomStrip(float designUnits);
    // Height of the reserved strip in design units at the current frame scale (0: none).
    float getBottomStrip() const;
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    Size getVisibleSize() const;
    Size getWinSize() const { return getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    // Pixels per design unit.
    float getFrameScale() const;
    // A point in frame pixels (origin top-left, y down) in design units (origin bottom-left, y up).
    Vec2 frameToDesign(const Vec2& pixel) const;

    // ---- services ----
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return *events_; }

    // Drops the scene, every schedule, action and listener, runs every ResetHooks hook, drops
    // main-thread tasks posted and not yet run (destroying them here, on the main thread), and
    // returns to the start state (for tests).
    void reset();

private:
    Director();
    ~Director();
    void setScene(Scene* scene);
    void applyPendingScene();
    void followWindowSize(const Size& before);

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    bool hasPending_ = false;
    bool inFrame_ = false;

    Scheduler scheduler_;
    ActionManager actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::shared_ptr<FrameView> view_;

    double totalTime_ = 0;
    float lastDt_ = 0;
    uint64_t frames_ = 0;
    bool paused_ = false;
    bool skipNextDt_ = false;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;

    Size frameSize_{720, 1280};
    Size designSize_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::FixedWidth;
};

}  // namespace zen
