// Frame time of a play-screen-like scene in a real window, and time from start to the first frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/sdl/AppDelegate.h"
#include "engine/sdl/DesktopApp.h"

using namespace zen;

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A 10 × 10 board of stars, a score bar of labels and a steady 300 particles.
class PlayLikeScene : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(16, 20, 52, 255)), -1);
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 10; ++col) {
                const std::string file =
                    "resource/main_ui_skin_star_" + std::to_string((row * 3 + col) % 5 + 1) + ".png";
                if (Sprite* star = Sprite::create(file)) {
                    star->setPosition(36 + col * 72.f, 200 + row * 72.f);
                    scene->addChild(star, 1);
                    ++stars;
                }
            }
        for (int i = 0; i < 10; ++i) {
            Label* label = Label::createWithTTF("Score " + std::to_string(i * 1234), kFont, 32);
            label->enableOutline(Color4B(0, 0, 0, 255), 2);
            label->setPosition(20 + (i % 2) * 360.f, 1000 + (i / 2) * 50.f);
            scene->addChild(label, 2);
        }
        ParticleConfig c;
        c.maxParticles = 300;
        c.life = 1.0f;
        c.emissionRate = 300;
        c.speed = 120;
        c.angleVariance = 180;
        c.positionVariance = Vec2(300, 300);
        c.startSize = 24;
        c.endSize = 4;
        c.textureFileName = "background/an_exp_light1.png";
        c.blendAdditive = true;
        particles = ParticleSystem::createWithConfig(c);
        particles->setPosition(360, 560);
        scene->addChild(particles, 3);
        d->runWithScene(scene);
        return true;
    }
    ParticleSystem* particles = nullptr;
    int stars = 0;
};

DesktopOptions windowOptions() {
    DesktopOptions o;
    o.fixedStep = true;  // no vsync and no frame cap: the loop's own cost is what is measured
    return o;
}

bool haveDisplay(benchmark::State& state) {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) return true;
    state.SkipWithError("no DISPLAY: run under xvfb-run -a");
    return false;
}

void BM_PlayLikeFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Director::getInstance()->reset();
    PlayLikeScene delegate;
    DesktopApp app(windowOptions());
    if (!app.start(delegate)) {
        state.SkipWithError("the window did not open");
        return;
    }
    for (int i = 0; i < 120; ++i) app.frame();  // particles reach their steady count
    for (auto _ : state) app.frame();
    state.counters["particles"] = double(delegate.particles->getParticleCount());
    state.counters["stars"] = delegate.stars;
    app.shutdown();
    Director::getInstance()->reset();
}
BENCHMARK(BM_PlayLikeFrame)->Unit(benchmark::kMillisecond);

// Argument 0: the dummy sound driver; 1: whatever the machine has (probing a missing sound card
// is the slow case the first frame must not wait for). Only a process's first probe pays the
// full ~100 ms (the sound libraries cache their configuration), so the program's own
// "first frame shown" debug line over fresh runs is the figure to quote.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    if (state.range(0) == 0)
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    for (auto _ : state) {
        Director::getInstance()->reset();
        PlayLikeScene delegate;
        DesktopApp app(windowOptions());
        if (!app.start(delegate) || !app.frame()) {
            state.SkipWithError("the window did not open");
            return;
        }
        state.PauseTiming();
        app.shutdown();
        Director::getInstance()->reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
