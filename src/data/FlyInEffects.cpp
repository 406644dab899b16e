// Fly-in effects for gem and PP rewards.
#include "data/FlyInEffects.h"

#include <cstdlib>

#include "data/ResourcePath.h"
#include "data/Sound.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace MYGAMESAPCE {

// Builds short-lived sprites whose action sequences fly them to a counter and then remove them.
// getCoinsEff chooses between one gem with a trail under the caller's node and a scattered group
// over the running scene, and both kinds of flight end in gemArrival, which raises the gem event
// and shows the flash. getPPEff has no arrival step, so its icons simply vanish at the end. The
// functions return at once while the actions run on. Nothing is remembered between calls except
// the end positions, of which this code reads CoinEndPos alone, when a single gem lands.
zen::Vec2 CoinEndPos(510, 1250);
// A starting value until a screen sets its own; getPPEff flies to the `to` it is handed and does
// not read this.
zen::Vec2 PPEndPos(310, 1250);

namespace {

constexpr const char* kGemsEvent = "COUTOM_EVENT_UPDATE_GEMS";
constexpr const char* kGemFrame = "resource/mian_ui_icon_conis.png";
constexpr const char* kPPFrame = "resource/icon_pp_2.png";
// For nodes added straight to the running scene; a single gem and its trail use order 2 inside
// their parent instead.
constexpr int kOverlayZ = 999999;

// Scatter uses the C library's generator, which the game never seeds, so the spread is the
// same from run to run.
float unitRand() { return static_cast<float>(std::rand() / 2147483648.0); }

// A picture by name; an empty sprite stands in for a missing one so the flight, its event and
// its sound still happen.
zen::Sprite* picture(const char* name) {
    if (zen::Sprite* sprite = zen::Sprite::createWithSpriteFrameName(name)) return sprite;
    zen::logWarn("effects", std::string("missing picture ") + name);
    // Callers use the result without a null check, so a missing picture must still give them a
    // sprite.
    return zen::Sprite::create();
}

// The flash, particles and sound where gems land, on the running scene.
void gemArrival(const zen::Vec2& at, float goldScale, float lightScale) {
    zen::Director* director = zen::Director::getInstance();
    // Raised before the scene check, so listeners hear of the gem even when there is no scene to
    // draw the flash on.
    director->getEventDispatcher().dispatchCustomEvent(kGemsEvent);
    zen::Scene* scene = director->getRunningScene();
    if (!scene) return;

    zen::Sprite* gold = picture("background/gold2.png");
    gold->setPosition(at);
    gold->setScale(0.5f);
    scene->addChild(gold, kOverlayZ);
    // The steps of a sequence run in order, so the removal has to stay last or the growth would
    // never be seen.
    gold->runAction(zen::seq(zen::scaleTo(0.2f, goldScale), zen::removeSelf()));

    zen::Sprite* light = picture("background/an_exp_light1.png");
    light->setPosition(at);
    light->setScale(0.2f);
    scene->addChild(light, kOverlayZ);
    light->runAction(zen::seq(zen::scaleTo(0.2f, lightScale), zen::removeSelf()));

    zen::ParticleSystem* boom = zen::ParticleSystem::create("Particle/boom.plist");
    boom->setPosition(at);
    scene->addChild(boom, kOverlayZ);
    boom->runAction(zen::seq(zen::delay(0.5f), zen::removeSelf()));

    playEffect3(ResourcePath::makeSoundPath("getDiamond.mp3"), false, 1.0f, 0.0f, 1.0f);
}

void singleGem(const zen::Vec2& from, const zen::Vec2& to, zen::Node* parent, zen::Node* target) {
    // Flight time in seconds at 700 units per second: 350 units take 0.5 s, and the trail's own
    // time is then 0.1 s.
    const float t = from.distance(to) / 700.0f;

    zen::MotionStreak* trail = zen::MotionStreak::create(
        t / 5.0f, 15.0f, 30.0f, zen::Color3B::WHITE, "background/tuowei.png");
    trail->setPosition(from);
    parent->addChild(trail, 2);
    // The trail is a separate node, so it gets the same eased move and duration as the gem; with
    // any other values the two would drift apart.
    trail->runAction(
        zen::seq(zen::easeBackIn(zen::moveTo(t, to)), zen::delay(0.01f), zen::removeSelf()));

    zen::Sprite* gem = picture(kGemFrame);
    gem->setPosition(from);
    gem->setScale(0.5f);
    parent->addChild(gem, 2);
    // The pulse target may belong to a view that closes during the flight; holding it keeps the
    // pulse harmless.
    zen::RefPtr<zen::Node> pulse(target);
    gem->runAction(zen::seq(
        zen::spawn(zen::easeBackIn(zen::moveTo(t, to)), zen::scaleTo(t, 1.0f)), zen::call([pulse] {
            // Drawn at CoinEndPos as it stands at landing, not at `to`: the flight uses the
            // parent's coordinates, while gemArrival draws on the running scene.
            gemArrival(CoinEndPos, 2.5f, 2.0f);
            if (pulse) {
                // These scales are absolute, so the target ends at scale 1 whatever it had before.
                pulse->runAction(zen::seq(zen::scaleTo(0.05f, 1.3f), zen::scaleTo(0.05f, 0.9f),
                                          zen::scaleTo(0.05f, 1.0f)));
            }
        }),
        zen::removeSelf()));
}

void scatteredGems(const zen::Vec2& from, const zen::Vec2& to, int count) {
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!scene) {
        zen::logWarn("effects", "no running scene for the gem fly-in");
        return;
    }
    for (int i = 0; i < count; ++i) {
        zen::Sprite* gem = picture(kGemFrame);
        gem->setPosition(from);
        gem->setScale(1.0f);
        scene->addChild(gem, kOverlayZ);
        // Separate statements fix which draw goes to x and which to y; within one argument list
        // the compiler may evaluate either first.
        const float r1 = unitRand();
        const float r2 = unitRand();
        // Up to 70 units to either side and 20 upwards: r1 = 0.75 and r2 = 0.5 give +35 and +10.
        const zen::Vec2 p(from.x + 70.0f * (2.0f * r1 - 1.0f), from.y + 20.0f * r2);
        // Gem i lands 1.0 + 0.1 * i seconds after the call, so five gems land between 1.0 s and
        // 1.4 s, each with its own arrival event. `to` is captured by value because the caller's
        // vector may be gone by then.
        gem->runAction(
            zen::seq(zen::delay(0.1f * static_cast<float>(i) + 0.1f),
                     zen::spawn(zen::moveTo(0.1f, p), zen::scaleTo(0.1f, 1.2f)),
                     zen::moveTo(0.15f, zen::Vec2(p.x, p.y - 10.0f)),
                     zen::moveTo(0.15f, zen::Vec2(p.x, p.y + 10.0f)),
                     zen::moveTo(0.15f, zen::Vec2(p.x, p.y - 10.0f)),
                     zen::spawn(zen::easeSineIn(zen::moveTo(0.35f, to)), zen::scaleTo(0.35f, 1.0f)),
                     zen::call([to] { gemArrival(to, 1.5f, 1.5f); }), zen::removeSelf()));
    }
}

}  // namespace

void getCoinsEff(const zen::Vec2& from, const zen::Vec2& to, int count, zen::Node* parent,
                 zen::Node* target) {
    if (count <= 0) return;
    // A single gem without a parent takes the scattered path, where `target` is not used.
    if (count == 1 && parent) {
        singleGem(from, to, parent, target);
        return;
    }
    scatteredGems(from, to, count);
}

void getPPEff(const zen::Vec2& from, const zen::Vec2& to, int count) {
    if (count <= 0) return;
    zen::Scene* scene = zen::Director::getInstance()->getRunningScene();
    if (!scene) {
        zen::logWarn("effects", "no running scene for the PP fly-in");
        return;
    }
    for (int i = 0; i < count; ++i) {
        zen::Sprite* icon = picture(kPPFrame);
        icon->setPosition(from);
        icon->setScale(0.5f);
        scene->addChild(icon, kOverlayZ);
        // The icons scatter together, but each takes 0.12 s longer for the last leg: the first
        // lands after 0.55 s and the fourth after 0.91 s.
        const float t = 0.12f * static_cast<float>(i) + 0.1f;
        const float r1 = unitRand();
        const float r2 = unitRand();
        const zen::Vec2 p(from.x + 50.0f * (2.0f * r1 - 1.0f), from.y + 50.0f * (2.0f * r2 - 1.0f));
        icon->runAction(zen::seq(zen::moveTo(0.2f, p), zen::delay(0.25f),
                                 zen::easeSineOut(zen::moveTo(t, to)), zen::removeSelf()));
        // Runs beside the sequence above and starts at once, so the icon has its full size 0.45 s
        // before it lands.
        icon->runAction(zen::scaleTo(t, 1.0f));
    }
}

}  // namespace MYGAMESAPCE
