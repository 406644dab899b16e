// Shared set-up for the node tests: fixture pictures on the search path, a running scene, a
// drawing recorder and a log-line catcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/DrawContext.h"
#include "engine/core/Scene.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace nodetest {

// Gives node tests a fresh running scene and ways to observe what nodes do without a real
// renderer. The fixture resets the director around each test; a test adds nodes to the scene,
// moves time with advance(), then passes a recording context to drawScene() and compares the
// recorded calls. The log catcher works apart from this and swaps the global log sink for as long
// as it lives.
inline const std::string kFixtures = ZINTRA_TEST_DATA_DIR "/engine_nodes/";
// The label tests measure with this very font, so it has to be installed at this path.
inline const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Remembers every drawing call, in order.
struct RecordingContext : zen::DrawContext {
    struct Call {
        std::string kind;  // "quad", "rect", "triangles", "stencil", "content", "end"
        zen::QuadDraw quad;
        zen::Color4B color;
        std::vector<zen::Vertex> vertices;
        bool inverted = false;
    };
    std::vector<Call> calls;

    // The tint is stored as the colour too, so both can be read from the same call.
    void drawQuad(const zen::QuadDraw& q) override { calls.push_back({"quad", q, q.tint, {}, false}); }
    void fillRect(const zen::AffineTransform& world, const zen::Size& size,
                  const zen::Color4B& c) override {
        // Transform and size are packed into a quad, so tests read a rectangle's place just as
        // they do a picture's.
        zen::QuadDraw q;
        q.world = world;
        q.contentSize = size;
        calls.push_back({"rect", q, c, {}, false});
    }
    void drawTriangles(const zen::Texture* texture, const std::vector<zen::Vertex>& v,
                       zen::BlendMode blend) override {
        zen::QuadDraw q;
        q.texture = texture;
        q.blend = blend;
        // The vertices are copied, so they can still be checked after the caller's list is gone.
        calls.push_back({"triangles", q, {}, v, false});
    }
    // The second argument is not recorded.
    void beginClipStencil(bool inverted, float) override {
        calls.push_back({"stencil", {}, {}, {}, inverted});
    }
    void beginClipContent() override { calls.push_back({"content", {}, {}, {}, false}); }
    void endClip() override { calls.push_back({"end", {}, {}, {}, false}); }

    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(c.kind);
        return out;
    }
};

// Collects warning and error lines while alive.
struct LogCatcher {
    std::vector<std::string> lines;
    zen::LogSink previous;
    LogCatcher() {
        // The sink holds this object's address, so a catcher must stay where it was made. Lines
        // are copied out of their views, and the previous sink gets nothing meanwhile.
        previous = zen::setLogSink([this](zen::LogLevel level, std::string_view tag, std::string_view m) {
            if (level >= zen::LogLevel::Warn) lines.push_back(std::string(tag) + ": " + std::string(m));
        });
    }
    // Nested catchers must end in reverse order, or an ended one would be put back as the sink.
    ~LogCatcher() { zen::setLogSink(previous); }
};

class NodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        zen::FileUtils::getInstance()->addSearchPath(kFixtures, true);
        zen::Director::getInstance()->reset();
        scene = zen::Scene::create();
        zen::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        zen::Director::getInstance()->reset();
        // The caches are shared by all tests, so they are emptied to keep one test's pictures from
        // reaching the next.
        zen::SpriteFrameCache::getInstance()->removeSpriteFrames();
        zen::TextureCache::getInstance()->removeAllTextures();
    }
    // Advances the virtual clock in frames of 1/60 s.
    static void advance(double seconds) { zen::Director::getInstance()->advance(seconds); }
    // Calls are added to whatever ctx already holds; use a new one or clear it to look at a single
    // drawing.
    void drawScene(RecordingContext& ctx) {
        scene->visit(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    }

    zen::Scene* scene = nullptr;
};

}  // namespace nodetest
