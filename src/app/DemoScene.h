// The scene the program shows until the game's own screens take over: a sampler of what the
// engine draws, with one button to prove that taps arrive and one that asks the host for a
// rewarded video.
#pragma once

#include "engine/core/Scene.h"
#include "engine/core/Math.h"

#include <string>

namespace zen {
class Label;
class LayerColor;
class Node;
class ParticleSystem;
class ProgressTimer;
}

class DemoScene : public zen::Scene {
public:
    static DemoScene* create() { return zen::createNode<DemoScene>(); }
    bool init() override;
    void update(float dt) override;

    int taps() const { return taps_; }
    const std::string& statusText() const;

private:
    void onTap();
    void onWatchVideoTapped();
    void showStatus(const std::string& text, const zen::Color4B& colour);
    void layout();

    zen::LayerColor* sky_ = nullptr;
    zen::LayerColor* band_ = nullptr;
    zen::Node* page_ = nullptr;
    zen::Size laidOutFor_;
    zen::Label* status_ = nullptr;
    zen::ParticleSystem* burst_ = nullptr;
    zen::ProgressTimer* ring_ = nullptr;
    int taps_ = 0;
};
