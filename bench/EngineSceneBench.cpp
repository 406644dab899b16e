// Cost of one headless frame: a 1/60 s Director step and a visit of a busy scene.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"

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

}  // namespace
