// The main loop: running scene, virtual clock, design resolution and the per-frame services.
#include "engine/core/Director.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/ResetHooks.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/DrawContext.h"
#include "engine/core/FrameView.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"

namespace zen {

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach it.
    static Director* instance = [] {
        mainThread::claim();
        return new Director();
    }();
    return instance;
}

Director::Director() : events_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

// ---- scenes ----

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError("director", "runWithScene with a null scene ignored");
        return;
    }
    if (inFrame_) {
        pending_ = scene;
        hasPending_ = true;
        return;
    }
    setScene(scene);
}

void Director::replaceScene(Scene* scene) { runWithScene(scene); }

void Director::setScene(Scene* scene) {
    RefPtr<Scene> old = running_;
    if (old.get() == scene) return;
    if (old) {
        old->onExit();
        old->cleanup();
        // A touch or key handler of the old scene may be the caller: keep the scene (and so
        // its nodes) until the end of the next frame, as with any removed node.
        old->autorelease();
    }
    running_ = scene;
    if (running_) running_->onEnter();
}

void Director::applyPendingScene() {
    if (!hasPending_) return;
    hasPending_ = false;
    RefPtr<Scene> next = std::move(pending_);
    setScene(next.get());
}

// ---- time ----

void Director::advance(double seconds) {
    if (!(seconds > 0)) return;
    // Equal steps keep the total exact: n steps of seconds / n.
    const double steps = std::ceil(seconds / kMaxStep - 1e-9);
    const int n = steps < 1 ? 1 : static_cast<int>(steps);
    const double dt = seconds / n;
    for (int i = 0; i < n; ++i) step(static_cast<float>(dt));
}

void Director::step(float dt) {
    ZINTRA_ASSERT_MAIN_THREAD("Director::step");
    if (paused_) return;
    if (dt < 0) dt = 0;
    inFrame_ = true;
    ++frames_;
    lastDt_ = dt;
    totalTime_ += dt;
    actions_.beginFrame();
    MainThreadQueue::shared().drain();
    scheduler_.update(dt);
    actions_.update(dt);
    inFrame_ = false;
    applyPendingScene();
    AutoreleasePool::shared().drain();
}

void Director::mainLoop(float realDt) {
    if (paused_) return;
    if (skipNextDt_) {
        skipNextDt_ = false;
        realDt = 0;
    }
    step(realDt);
}

void Director::pause() { paused_ = true; }

void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    skipNextDt_ = true;
}

void Director::drawScene(DrawContext& ctx) {
    if (!animating_) return;
    ctx.beginFrame(getVisibleSize());
    if (running_) running_->visit(ctx, AffineTransform::identity(), DrawState{});
    ctx.endFrame();
    // A still frame leaves the window showing the last one.
    if (view_ && ctx.frameChanged()) view_->present();
}

// ---- sizes ----

void Director::setFrameView(std::shared_ptr<FrameView> view) {
    view_ = std::move(view);
    if (view_) setFrameSize(view_->getFrameSize());
}

void Director::setFrameSize(const Size& pixels) {
    if (!(pixels.width > 0) || !(pixels.height > 0)) {
        logWarn("director", "frame size without area ignored");
        return;
    }
    const Size before = getVisibleSize();
    frameSize_ = pixels;
    followWindowSize(before);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        logWarn("director", "design resolution without area ignored");
        return;
    }
    const Size before = getVisibleSize();
    designSize_ = {width, height};
    policy_ = policy;
    followWindowSize(before);
}

namespace {

// Scenes and layers are created window-sized; those still at the old window size follow it.
void resizeWindowSized(Node* node, const Size& before, const Size& after) {
    const bool sizedByWindow = dynamic_cast<Scene*>(node) || dynamic_cast<Layer*>(node);
    if (sizedByWindow && node->getContentSize() == before) node->setContentSize(after);
    // A content-size hook may change the tree; walk a snapshot that keeps the children alive.
    const std::vector<RefPtr<Node>> children = node->getChildren();
    for (const auto& child : children) resizeWindowSized(child.get(), before, after);
}

}  // namespace

void Director::followWindowSize(const Size& before) {
    const Size after = getVisibleSize();
    if (after == before) return;
    if (running_) resizeWindowSized(running_.get(), before, after);
    if (pending_ && pending_ != running_) resizeWindowSized(pending_.get(), before, after);
    events_->dispatchCustomEvent(kEventVisibleSizeChanged);
}

bool Director::reserveBottomStrip(float designUnits) {
    if (!view_ || !(designUnits >= 0) || !view_->reserveBottomStrip(designUnits)) return false;
    setFrameSize(view_->getFrameSize());
    return true;
}

float Director::getBottomStrip() const {
    return view_ ? view_->bottomStripPixels() / getFrameScale() : 0.0f;
}

Size Director::getVisibleSize() const {
    // Fixed width: the design width fills the screen, the height follows the screen's aspect.
    return {designSize_.width, designSize_.width * frameSize_.height / frameSize_.width};
}

float Director::getFrameScale() const { return frameSize_.width / designSize_.width; }

Vec2 Director::frameToDesign(const Vec2& pixel) const {
    const float k = 1.0f / getFrameScale();
    return {pixel.x * k, (frameSize_.height - pixel.y) * k};
}

void Director::reset() {
    ZINTRA_ASSERT_MAIN_THREAD("Director::reset");
    hasPending_ = false;
    pending_ = nullptr;
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        old->onExit();
        old->cleanup();
    }
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    events_->removeAllEventListeners();
    // Services forget their state first: a hook may drop answers that would otherwise be
    // posted, and anything still queued then belongs to the test that is ending.
    ResetHooks::runAll();
    MainThreadQueue::shared().clear();
    AutoreleasePool::shared().drain();
    view_.reset();
    inFrame_ = false;
    totalTime_ = 0;
    lastDt_ = 0;
    frames_ = 0;
    paused_ = false;
    skipNextDt_ = false;
    animating_ = true;
    animationInterval_ = 1.0 / 60.0;
    displayStats_ = false;
    frameSize_ = {720, 1280};
    designSize_ = {720, 1280};
    policy_ = ResolutionPolicy::FixedWidth;
}

}  // namespace zen
