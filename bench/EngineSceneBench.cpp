// Cost of one headless frame (a 1/60 s Director step and a visit of a busy scene), of building a
// view's layout, which every popup pays when it opens, and of a label's text in either script.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace {

struct DoNothingContext : zen::DrawContext {};

// 100 sprites each running a repeat-forever sequence, 20 labels and 500 live particles.
zen::Scene* buildScene(zen::ParticleSystem*& particles) {
    auto* director = zen::Director::getInstance();
    director->reset();
    auto* scene = zen::Scene::create();
    director->runWithScene(scene);
    auto texture = zen::TextureCache::getInstance()->addRawImage("bench_star", 64, 64,
                                                                 std::vector<uint8_t>(64 * 64 * 4, 255));
    for (int i = 0; i < 100; ++i) {
        auto* sprite = zen::Sprite::createWithTexture(texture);
        sprite->setPosition(float(i % 10) * 69 + 34, float(i / 10) * 69 + 200);
        sprite->runAction(zen::forever(zen::seq(zen::scaleTo(0.3f, 1.2f), zen::scaleTo(0.3f, 1.0f),
                                                zen::moveBy(0.2f, zen::Vec2(0, 5)),
                                                zen::moveBy(0.2f, zen::Vec2(0, -5)))));
        scene->addChild(sprite, 1);
    }
    for (int i = 0; i < 20; ++i) {
        auto* label = zen::Label::createWithTTF("Level " + std::to_string(i + 1),
                                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 33);
        label->enableOutline(zen::Color4B(112, 65, 128, 255), 2);
        label->setPosition(360, float(i) * 40 + 100);
        scene->addChild(label, 2);
    }
    zen::ParticleConfig config;
    config.maxParticles = 500;
    config.emissionRate = 1000;
    config.life = 1000;  // long-lived, so the count stays at 500 while measuring
    config.speed = 10;
    config.angleVariance = 180;
    config.gravity = zen::Vec2(0, -0.01f);
    particles = zen::ParticleSystem::createWithConfig(config);
    particles->setPosition(360, 640);
    scene->addChild(particles, 3);
    director->advance(1.0);  // fills the particle system and starts every action
    return scene;
}

void BM_HeadlessFrame(benchmark::State& state) {
    zen::ParticleSystem* particles = nullptr;
    zen::Scene* scene = buildScene(particles);
    auto* director = zen::Director::getInstance();
    DoNothingContext ctx;
    for (auto _ : state) {
        director->step(1.0f / 60.0f);
        scene->visit(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    }
    state.counters["particles"] = double(particles->getParticleCount());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The shipped level banner, read from disk, parsed, checked and built each time, as the view
// does; pictures and fonts are cached after the first open, as in the game.
void BM_LoadLevelLayout(benchmark::State& state) {
    zen::FileUtils::getInstance()->setSearchPaths({ZINTRA_ASSET_DIR});
    for (auto _ : state) {
        {
            zen::LayoutResult layout = zen::LayoutLoader::load("LevelLayer.csb");
            if (!layout) state.SkipWithError("LevelLayer.csb did not load");
            benchmark::DoNotOptimize(layout.root.get());
        }
        zen::AutoreleasePool::shared().drain();  // the end of the frame the view opened in
    }
}
BENCHMARK(BM_LoadLevelLayout)->Unit(benchmark::kMicrosecond);

// A screen-sized layout of n rows, each a button with a title, a text and a sprite, with a
// timeline track per row: the size of the busiest views.
std::string rowsLayout(int rows) {
    std::string children, tracks;
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i), y = std::to_string(100 + i * 10);
        if (i) children += ",", tracks += ",";
        children += R"({"type":"node","name":"Row_)" + n + R"(","position":[360,)" + y +
                    R"(],"children":[{"type":"button","name":"Button_)" + n +
                    R"(","normal":"resource/ui_button_green.png","title":"Buy",)"
                    R"("titleFont":"fonts/Berlin Sans FB Demi Bold.ttf","titleFontSize":30},)"
                    R"({"type":"text","name":"Text_)" + n +
                    R"(","text":"$ 10","font":"fonts/Berlin Sans FB Demi Bold.ttf","fontSize":28,)"
                    R"("outlineWidth":2},{"type":"sprite","name":"Icon_)" + n +
                    R"(","image":"resource/mian_ui_icon_conis.png"}]})";
        tracks += R"({"node":"Row_)" + n +
                  R"(","property":"opacity","keys":[{"frame":0,"value":0},{"frame":30,"value":255}]})";
    }
    return R"({"version":1,"root":{"type":"node","name":"Root","size":[720,1280],"children":[)" +
           children + R"(]},"timeline":{"animations":[{"name":"ani0","start":0,"end":30}],"tracks":[)" +
           tracks + "]}}";
}

void BM_BuildRowsLayout(benchmark::State& state) {
    zen::FileUtils::getInstance()->setSearchPaths({ZINTRA_ASSET_DIR});
    const std::string text = rowsLayout(int(state.range(0)));
    for (auto _ : state) {
        {
            zen::LayoutResult layout = zen::LayoutLoader::loadFromString(text, "Rows.json");
            if (!layout) state.SkipWithError("the rows layout did not load");
            benchmark::DoNotOptimize(layout.root.get());
        }
        zen::AutoreleasePool::shared().drain();
    }
    state.counters["nodes"] = double(state.range(0) * 4 + 1);
}
BENCHMARK(BM_BuildRowsLayout)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// Laying out and drawing an outlined label in the game font, in English (0) and in Chinese,
// whose glyphs come from the fallback font (1): what a counting score or a popup text pays.
void BM_LabelLayoutAndRender(benchmark::State& state) {
    zen::FileUtils::getInstance()->setSearchPaths({ZINTRA_ASSET_DIR});
    const std::string text = state.range(0) == 0
                                 ? "Tap two or more touching stars"
                                 : "\xE7\x82\xB9\xE5\x87\xBB\xE4\xB8\xA4\xE4\xB8\xAA Zintra "
                                   "\xE7\x9B\xB8\xE8\xBF\x9E\xE7\x9A\x84\xE6\x98\x9F\xE6\x98\x9F";
    zen::RefPtr<zen::Label> label(
        zen::Label::createWithTTF("", "fonts/Berlin Sans FB Demi Bold.ttf", 36));
    label->enableOutline(zen::Color4B(40, 16, 70, 255), 3);
    int n = 0;
    for (auto _ : state) {
        label->setString(text + std::to_string(n++ % 10));
        benchmark::DoNotOptimize(label->renderedTexture());
    }
}
BENCHMARK(BM_LabelLayoutAndRender)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
