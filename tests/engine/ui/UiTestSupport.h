// Shared set-up for the widget tests: a running scene, fixture pictures, taps through the real
// event dispatcher, a drawing recorder and a log catcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/DrawContext.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Widget.h"

namespace uitest {

// Gives widget tests a running scene to put nodes in, touch, and draw without a screen. Touches go
// through the director's event dispatcher, so hit testing, order and swallowing are exercised as a
// whole, while time moves only when a test calls advance(). Drawing is a visit of the scene with a
// recording context, which stores the calls for later checks. Log lines of level Warn and above
// are collected in logLines, so a test can also check what was reported.
inline const std::string kFixtures = ZINTRA_TEST_DATA_DIR "/engine_ui/";
inline const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using Type = zen::Widget::TouchEventType;

inline const char* name(Type t) {
    switch (t) {
        case Type::Began: return "began";
        case Type::Moved: return "moved";
        case Type::Ended: return "ended";
        case Type::Cancelled: return "cancelled";
    }
    // Reached only if t is none of the four values above.
    return "?";
}

// Records a widget's touch phases and clicks as words, e.g. {"began", "moved", "ended", "click"}.
struct EventLog {
    std::vector<std::string> events;
    // Both listeners capture this log's address, so it must stay in place for as long as the
    // widget may still send events.
    void watch(zen::Widget* w) {
        w->addTouchEventListener([this](zen::Widget*, Type t) { events.push_back(name(t)); });
        w->addClickEventListener([this](zen::Widget*) { events.push_back("click"); });
    }
};

// Stores draw calls in the order they come. Quads and rects go into separate lists, so only kinds
// shows how they and the clip steps follow one another. Nothing is cleared between drawings: use a
// new context or assign {} before drawing again.
struct RecordingContext : zen::DrawContext {
    std::vector<zen::QuadDraw> quads;
    std::vector<zen::Color4B> rects;
    std::vector<std::string> kinds;
    void drawQuad(const zen::QuadDraw& q) override {
        quads.push_back(q);
        kinds.push_back("quad");
    }
    void fillRect(const zen::AffineTransform&, const zen::Size&, const zen::Color4B& c) override {
        rects.push_back(c);
        kinds.push_back("rect");
    }
    void beginClipStencil(bool, float) override { kinds.push_back("stencil"); }
    void beginClipContent() override { kinds.push_back("content"); }
    void endClip() override { kinds.push_back("end"); }
};

class UiTest : public ::testing::Test {
protected:
    // The search path comes first so that fixture pictures can be found by bare name, and the
    // director is reset before the new scene is created and run.
    void SetUp() override {
        zen::FileUtils::getInstance()->addSearchPath(kFixtures, true);
        director()->reset();
        scene = zen::Scene::create();
        director()->runWithScene(scene);
        previous_ = zen::setLogSink([this](zen::LogLevel level, std::string_view tag, std::string_view m) {
            // Levels below Warn are dropped, so tests can count lines without informational
            // messages getting in the way.
            if (level >= zen::LogLevel::Warn) logLines.push_back(std::string(tag) + ": " + std::string(m));
        });
    }
    void TearDown() override {
        director()->reset();
        zen::SpriteFrameCache::getInstance()->removeSpriteFrames();
        zen::TextureCache::getInstance()->removeAllTextures();
        zen::setLogSink(previous_);
    }

    static zen::Director* director() { return zen::Director::getInstance(); }
    static zen::EventDispatcher& events() { return director()->getEventDispatcher(); }
    static void advance(double seconds) { director()->advance(seconds); }

    // These helpers all send touch id 0, so they act as one finger: a press is to be followed by
    // its drags and one lift.
    static void press(const zen::Vec2& p) { events().dispatchTouchBegan(0, p); }
    static void drag(const zen::Vec2& p) { events().dispatchTouchMoved(0, p); }
    static void lift(const zen::Vec2& p) { events().dispatchTouchEnded(0, p); }
    static void tap(const zen::Vec2& p) {
        press(p);
        lift(p);
    }

    // Starts from the identity transform and a default draw state; it does not advance the clock,
    // so actions stay where they are.
    void drawScene(RecordingContext& ctx) { scene->visit(ctx, zen::AffineTransform::identity(), zen::DrawState{}); }

    zen::Scene* scene = nullptr;
    std::vector<std::string> logLines;

private:
    zen::LogSink previous_;
};

}  // namespace uitest
