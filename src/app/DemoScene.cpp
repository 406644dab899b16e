// The scene the program shows until the game's own screens take over: a sampler of what the
// engine draws, with one button to prove that taps arrive and one that asks the host for a
// rewarded video.
#include "app/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/MoxuManager.h"

using namespace zen;

namespace {

// The game's font when the assets have it; Label falls back to the system font otherwise.
const char* const kFont = "fonts/Berlin Sans FB Demi Bold.ttf";
// The placement the demo's video is asked for under (the retry offer's).
const char* const kVideoPlacement = "OnScenseRetry";

ParticleConfig sparkleConfig() {
    ParticleConfig c;
    c.maxParticles = 60;
    c.emissionRate = 20;
    c.life = 2.5f;
    c.lifeVariance = 0.5f;
    c.speed = 60;
    c.speedVariance = 20;
    c.angle = 90;
    c.angleVariance = 40;
    c.gravity = Vec2(0, -10);
    c.positionVariance = Vec2(300, 10);
    c.startSize = 40;
    c.startSizeVariance = 12;
    c.endSize = 6;
    c.startColor = Color4F(1.f, 0.9f, 0.4f, 1.f);
    c.endColor = Color4F(1.f, 0.5f, 0.9f, 0.f);
    c.textureFileName = "background/an_exp_light1.png";
    c.blendAdditive = true;
    return c;
}

}  // namespace

bool DemoScene::init() {
    if (!Scene::init()) return false;
    // Everything is placed on a 720 × 1280 page that layout() fits into the visible area, so a
    // short or tall window (or a resize) neither piles the pieces up nor strands them.
    constexpr float cx = 720 / 2.f;

    // Deep night sky, with a lighter band where the board would be.
    sky_ = LayerColor::create(Color4B(16, 20, 52, 255));
    addChild(sky_, -2);
    band_ = LayerColor::create(Color4B(40, 52, 120, 255), 720, 420);
    band_->setName("Band");
    addChild(band_, -1);
    page_ = Node::create();
    page_->setName("Page");
    page_->setContentSize(Size(720, 1280));
    addChild(page_, 0);

    Label* title = Label::createWithTTF("Zintra", kFont, 96);
    title->setName("Title");
    title->setTextColor(Color4B(255, 220, 90, 255));
    title->enableOutline(Color4B(90, 30, 10, 255), 4);
    title->enableShadow();
    title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    title->setPosition(cx, 1100);
    page_->addChild(title, 1);

    // One star of each colour, turning gently, on the band.
    for (int i = 0; i < 5; ++i) {
        Sprite* star = Sprite::create("resource/main_ui_skin_star_" + std::to_string(i + 1) + ".png");
        if (!star) continue;
        star->setName("Star_" + std::to_string(i + 1));
        star->setPosition(cx + (i - 2) * 130.f, 690);
        star->setRotation(float(i * 12 - 24));
        page_->addChild(star, 1);
    }

    // A chest that keeps bobbing, and a countdown ring filling clockwise beside it.
    SkeletonNode* chest = SkeletonNode::createWithJsonFile("animation/box_open.json", "animation/box_open.atlas", 0.5f);
    chest->setName("Chest");
    chest->setPosition(cx - 220, 975);
    chest->setAnimation(0, "box_B_standing", true);
    page_->addChild(chest, 1);

    if (Sprite* ringPicture = Sprite::create("resource/icon_countdown.png")) {
        ring_ = ProgressTimer::create(ringPicture);
        ring_->setName("Ring");
        ring_->setType(ProgressTimer::Type::Radial);
        ring_->setMidpoint(Vec2(0.5f, 0.5f));
        ring_->setPosition(cx + 220, 975);
        ring_->setScale(0.8f);
        page_->addChild(ring_, 1);
    }

    ParticleSystem* sparkles = ParticleSystem::createWithConfig(sparkleConfig());
    sparkles->setName("Sparkles");
    sparkles->setPosition(cx, 500);
    page_->addChild(sparkles, 0);

    Button* button = Button::create("resource/home_ui_toast_bg.png");
    if (!button) button = Button::create();
    button->setName("Button_demo");
    // The toast panel stretched into a wide button; its rounded corners stay as drawn.
    button->setScale9Enabled(true);
    button->setCapInsets(Rect(30, 24, 60, 24));
    button->setContentSize(Size(380, 120));
    button->setTitleText("Tap me");
    button->setTitleFontName(kFont);
    button->setTitleFontSize(44);
    button->setPressedActionEnabled(true);
    button->setPosition(Vec2(cx, 330));
    button->addClickEventListener([this](Widget*) { onTap(); });
    page_->addChild(button, 2);

    Button* video = Button::create("resource/home_ui_toast_bg.png");
    if (!video) video = Button::create();
    video->setName("Button_video");
    video->setScale9Enabled(true);
    video->setCapInsets(Rect(30, 24, 60, 24));
    video->setContentSize(Size(380, 100));
    video->setTitleText("Watch a video");
    video->setTitleFontName(kFont);
    video->setTitleFontSize(36);
    video->setPressedActionEnabled(true);
    video->setPosition(Vec2(cx, 90));
    video->addClickEventListener([this](Widget*) { onWatchVideoTapped(); });
    page_->addChild(video, 2);

    status_ = Label::createWithTTF("Tap the button", kFont, 40);
    status_->setName("Status");
    status_->enableOutline(Color4B(0, 0, 0, 200), 2);
    status_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    status_->setPosition(cx, 200);
    page_->addChild(status_, 2);

    layout();
    scheduleUpdate();
    return true;
}

void DemoScene::layout() {
    const Size visible = Director::getInstance()->getVisibleSize();
    laidOutFor_ = visible;
    // Shrunk to fit a short area, never blown up; centred either way.
    const float k = std::min(1.f, std::min(visible.width / 720.f, visible.height / 1280.f));
    const Vec2 origin((visible.width - 720 * k) / 2, (visible.height - 1280 * k) / 2);
    page_->setScale(k);
    page_->setPosition(origin);
    sky_->setContentSize(visible);
    band_->setContentSize(Size(visible.width, 420 * k));
    band_->setPosition(0, origin.y + 480 * k);
}

void DemoScene::update(float dt) {
    if (!(Director::getInstance()->getVisibleSize() == laidOutFor_)) layout();  // the window was resized
    // Fills in three seconds, then starts over.
    if (ring_) ring_->setPercentage(std::fmod(ring_->getPercentage() + dt * 100.f / 3.f, 100.f));
}

const std::string& DemoScene::statusText() const { return status_->getString(); }

void DemoScene::showStatus(const std::string& text, const Color4B& colour) {
    status_->setString(text);
    status_->setTextColor(colour);
}

void DemoScene::onWatchVideoTapped() {
    showStatus("Video asked for", Color4B(255, 243, 6, 255));
    // Bound to this scene's life: an answer after the scene has gone is dropped.
    MoxuManager::showAd(
        MoxuManager::RewardVideo, kVideoPlacement,
        [this](bool watched) {
            showStatus(watched ? "Video watched" : "No video this time",
                       watched ? Color4B(120, 255, 140, 255) : Color4B(255, 160, 200, 255));
        },
        lifetime());
}

void DemoScene::onTap() {
    ++taps_;
    showStatus(taps_ == 1 ? "Tapped once" : "Tapped " + std::to_string(taps_) + " times",
               taps_ % 2 ? Color4B(120, 255, 140, 255) : Color4B(255, 160, 200, 255));
    if (burst_) burst_->removeFromParent();
    ParticleConfig c = sparkleConfig();
    c.duration = 0.3f;
    c.emissionRate = 200;
    c.positionVariance = Vec2(20, 20);
    c.angleVariance = 180;
    c.speed = 220;
    c.gravity = Vec2(0, -300);
    burst_ = ParticleSystem::createWithConfig(c);
    burst_->setAutoRemoveOnFinish(true);
    burst_->setPosition(status_->getPosition());
    page_->addChild(burst_, 3);
}
