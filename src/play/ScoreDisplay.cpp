// The score as the player watches it on the play screen.
#include "play/ScoreDisplay.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "board/GameEngine.h"
#include "board/GameLogic.h"
#include "board/StarData.h"
#include "data/Economy.h"
#include "data/ResourcePath.h"
#include "data/Sound.h"
#include "data/ThemeResources.h"
#include "engine/actions/Actions.h"
#include "engine/layout/Timeline.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "play/Star.h"
#include "ui/BaseView.h"

namespace {

constexpr const char* kCompleteParticle = "Particle/main_effect_complete.plist";
constexpr int kCompleteParticleTag = 1;

// Light on completion: in, a turn, out.
constexpr float kLightFade = 0.1f;
constexpr float kLightTurnTime = 1.0f;
constexpr float kLightTurnDegrees = 130.0f;

// Praise word: slides down into "Node_Effect" while it fades in, squashes, holds, fades.
constexpr float kPraiseStartY = 420.0f;
constexpr float kPraiseIn = 0.2833f;
constexpr float kPraiseSquash = 0.1f;
constexpr float kPraiseSquashY = 0.6f;
constexpr float kPraiseRestore = 0.1167f;
constexpr float kPraiseHold = 0.25f;
constexpr float kPraiseOut = 0.1f;

void playSound(const char* name) { MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(name)); }

}  // namespace

ScoreDisplay::ScoreDisplay(const Controls& controls, GameEngine& engine, GameLogic& logic,
                           zen::Node& owner, zen::Vec2 boardOrigin)
    : c_(controls), engine_(engine), logic_(logic), owner_(&owner), boardOrigin_(boardOrigin) {}

// Plays the sound and drops the word for one praise level. The sound comes first and does not
// depend on the layout, so it is heard even when the effect node is missing.
void ScoreDisplay::showPraise(int level) {
    static constexpr std::array<const char*, 5> kSounds = {"", "good.mp3", "great.mp3",
                                                           "perfect.mp3", "excellent.mp3"};
    // Index 0 of the table is only padding, so level 1 reads "good.mp3" and level 4
    // "excellent.mp3". The range test keeps other levels from reading outside the array.
    if (level >= 1 && level <= 4) playSound(kSounds[static_cast<size_t>(level)]);
    if (!c_.effectNode) return;
    zen::Sprite* word = zen::Sprite::create(MYGAMESAPCE::getEffectFrame(level));
    if (!word) return;
    // Anchored at the middle of its bottom edge, so the squash presses the word down onto its base
    // instead of shrinking it toward its centre.
    word->setAnchorPoint({0.5f, 0});
    word->setPosition(0, kPraiseStartY);
    word->setOpacity(0);
    c_.effectNode->addChild(word);
    // The steps add up to 0.2833 + 0.1 + 0.1167 + 0.25 + 0.1 = 0.85 seconds, after which the word
    // removes itself and nothing needs to keep track of it.
    word->runAction(
        zen::seq(zen::spawn(zen::fadeIn(kPraiseIn), zen::moveTo(kPraiseIn, zen::Vec2::ZERO)),
                 zen::scaleTo(kPraiseSquash, 1, kPraiseSquashY), zen::scaleTo(kPraiseRestore, 1, 1),
                 zen::delay(kPraiseHold), zen::fadeOut(kPraiseOut), zen::removeSelf()));
}

// Builds a throwaway label and one long action sequence for it. The count reads the engine's
// current selection, so it has to be called while the group is still selected.
void ScoreDisplay::showCount(const StarData* tapped) {
    std::vector<StarData*> selected;
    engine_.getSelectedStars(&selected);
    if (!tapped && !selected.empty()) tapped = selected.front();
    if (!tapped || !c_.root) return;
    const int n = static_cast<int>(selected.size());
    zen::Label* label = zen::Label::createWithTTF(
        "", ResourcePath::makeFontPath(ResourcePath::kGameFont), kScoreFontSize);
    if (!label) return;
    label->enableOutline(zen::Color4B{255, 255, 255, 255}, kScoreOutlineWidth);
    label->setTextColor(MYGAMESAPCE::getStarColor4B(static_cast<int>(tapped->color)));
    label->setPosition(boardOrigin_ + Star::cellPosition(tapped->row, tapped->col));
    label->setScale(0);
    c_.root->addChild(label, kScoreLabelZOrder);
    // Held weakly because the label removes itself at the end of its sequence; scoreLabel() then
    // returns null instead of a dangling pointer.
    scoreLabel_ = zen::WeakPtr<zen::Label>(label);

    std::vector<zen::ActionPtr> steps;
    // Each value but the last grows and fades in 0.08 + 0.04 = 0.12 seconds. For a group of 5, the
    // values for 1 to 4 stars take 0.48 seconds, and the value for 5 is left on the label for the
    // closing steps.
    for (int i = 1; i <= n; ++i) {
        const std::string value = std::to_string(GameLogic::getAllSocre(i));
        // The raw label pointer holds because the label itself runs this action. Scale and opacity
        // are reset each time, as the previous value has just faded out at full size.
        steps.push_back(zen::call([label, value] {
            label->setString(value);
            label->setScale(0);
            label->setOpacity(255);
        }));
        if (i < n) {
            steps.push_back(zen::scaleTo(kCountGrow, 1));
            steps.push_back(zen::fadeOut(kCountFade));
        }
    }
    // Growing ends after 0.4 seconds while the rise goes on to 0.5, so the number reaches full
    // size before it stops moving.
    steps.push_back(
        zen::spawn(zen::scaleTo(kFinalGrow, 1), zen::moveBy(kFinalRiseTime, {0, kFinalRise})));
    steps.push_back(zen::delay(kFinalHold));
    steps.push_back(zen::spawn(zen::scaleTo(kFinalShrink, 0), zen::fadeOut(kFinalFade)));
    steps.push_back(zen::removeSelf());
    label->runAction(zen::seq(std::move(steps)));
}

void ScoreDisplay::setGroupInfo(int n) {
    // The texts are set before anything is measured, because the widths below depend on the digits
    // shown.
    if (c_.ptsNum) c_.ptsNum->setString(std::to_string(GameLogic::getAllSocre(n)));
    if (c_.comboNum) c_.comboNum->setString(std::to_string(std::max(n, 0)));
    if (c_.ptsNum && c_.ptsWord) {
        // The number and its word side by side, the pair centred on the group's origin.
        const float numWidth = c_.ptsNum->getContentSize().width * c_.ptsNum->getScaleX();
        const float wordWidth = c_.ptsWord->getContentSize().width * c_.ptsWord->getScaleX();
        // With a number 60 wide and a word 40 wide, left is -50: the number spans -50 to 10 and
        // the word 10 to 50. Both are anchored at their left edge to make this work.
        const float left = -(numWidth + wordWidth) / 2;
        c_.ptsNum->setAnchorPoint({0, 0.5f});
        c_.ptsNum->setPositionX(left);
        c_.ptsWord->setAnchorPoint({0, 0.5f});
        c_.ptsWord->setPositionX(left + numWidth);
    }
    for (zen::Node* node :
         {static_cast<zen::Node*>(c_.ptsNum), static_cast<zen::Node*>(c_.ptsWord),
          static_cast<zen::Node*>(c_.comboNum), static_cast<zen::Node*>(c_.comboWord)}) {
        if (!node) continue;
        // A fade from fadeGroupInfo may still be running from the last group; left alone, it would
        // go on dimming the new group's info.
        node->stopAllActions();
        node->setOpacity(255);
    }
    if (c_.comboNode) c_.comboNode->setVisible(n > 0);
    if (c_.ptsNode) c_.ptsNode->setVisible(n > 0);
}

// The growing is done by copies, so the real controls keep their scale and place and only lose
// opacity. setGroupInfo stops that fade and restores the opacity for the next group.
void ScoreDisplay::fadeGroupInfo() {
    if (c_.ptsNode && c_.ptsNum && c_.ptsWord) {
        zen::Widget* copy = c_.ptsNum->clone();
        zen::Sprite* word = zen::Sprite::createWithSpriteFrame(c_.ptsWord->getSpriteFrame());
        for (zen::Node* ghost : {static_cast<zen::Node*>(copy), static_cast<zen::Node*>(word)}) {
            // Either copy may have failed to load; the other still plays.
            if (!ghost) continue;
            const zen::Node* original =
                ghost == copy ? static_cast<zen::Node*>(c_.ptsNum) : c_.ptsWord;
            // Anchor, position and scale are taken over so that the copy starts exactly on top of
            // its original.
            ghost->setAnchorPoint(original->getAnchorPoint());
            ghost->setPosition(original->getPosition());
            ghost->setScale(original->getScaleX());
            c_.ptsNode->addChild(ghost);
            ghost->runAction(zen::seq(zen::spawn(zen::scaleTo(kPointCopyTime, kPointCopyGrow),
                                                 zen::fadeOut(kPointCopyTime)),
                                      zen::removeSelf()));
        }
    }
    for (zen::Node* node :
         {static_cast<zen::Node*>(c_.ptsNum), static_cast<zen::Node*>(c_.ptsWord),
          static_cast<zen::Node*>(c_.comboNum), static_cast<zen::Node*>(c_.comboWord)})
        if (node) node->runAction(zen::fadeOut(kGroupFade));
}

// Puts the light at the bar's filled end: on a bar 300 wide, 50 percent gives x = 150. At 5
// percent or less it is hidden, and values above 100 stop at the bar's right end.
void ScoreDisplay::placeProgressLight(float percent) {
    if (!c_.progressLight || !c_.progressBar) return;
    c_.progressLight->setVisible(percent > kProgressLightFrom);
    c_.progressLight->setPositionX(c_.progressBar->getContentSize().width *
                                   std::min(percent, 100.0f) / 100);
}

void ScoreDisplay::setProgress(bool instant) {
    // The text shows the whole score against the target, while the bar covers only the stretch
    // between the previous level's target and this one. With targets of 1000 and 3000, a score of
    // 1500 reads "1500/3000" and fills the bar to 25 percent.
    const int score = logic_.score();
    const int target = logic_.getCurLvPassSocre();
    // The first level has no level before it, so its bar starts from zero.
    const int prev = logic_.level() > 1 ? GameLogic::getLvPassSocre(logic_.level() - 1) : 0;
    if (c_.progressText)
        c_.progressText->setString(std::to_string(score) + "/" + std::to_string(target));
    // In doubles: a target near the int maximum must not overflow the difference.
    const double span = static_cast<double>(target) - prev;
    const double done = static_cast<double>(score) - prev;
    // A target no higher than the previous one leaves no stretch to divide by and counts as full.
    // A score below the previous target is held at 0.
    const float p =
        span > 0 ? static_cast<float>(std::clamp(done / span * 100, 0.0, 100.0)) : 100.0f;
    if (!c_.progressBar) return;
    if (instant) {
        // A stepped animation still under way would overwrite the value set here.
        c_.progressBar->stopAllActions();
        c_.progressBar->setPercent(p);
        placeProgressLight(p);
    } else if (c_.progressBar->getPercent() < 100) {
        // Reached only while the bar is below 100, so a full bar is not animated again. The light
        // follows each step through the callback, which tests the owner before using `this`.
        BaseView<zen::Node>::setProgressAction(
            c_.progressBar, p,
            [owner = owner_, this](float now) {
                if (owner.get()) placeProgressLight(now);
            },
            kProgressSteps, kProgressInterval);
    }
}

void ScoreDisplay::showPassEffect() {
    if (passShown_ || !logic_.isPassLv()) return;
    // Set before any effect starts, so later score changes on the same board return early until
    // resetPass() is called.
    passShown_ = true;
    playSound("completion.mp3");
    playSound("fireWork.mp3");
    zen::ParticleSystem* burst = nullptr;
    if (c_.effectNode) {
        burst = zen::ParticleSystem::create(kCompleteParticle);
        if (burst) {
            burst->setPosition(zen::Vec2::ZERO);
            burst->setTag(kCompleteParticleTag);
            c_.effectNode->addChild(burst, 0);
        }
    }
    if (c_.effectLight) {
        // Without an effect node or a loadable particle this stays empty, and the light's last
        // step then finds nothing to remove.
        zen::WeakPtr<zen::Node> weakBurst(burst);
        c_.effectLight->stopAllActions();
        c_.effectLight->setOpacity(0);
        // The burst lives as long as the light: it is taken away after 0.1 + 1.0 + 0.1 = 1.2
        // seconds.
        c_.effectLight->runAction(zen::seq(zen::fadeIn(kLightFade),
                                           zen::rotateBy(kLightTurnTime, kLightTurnDegrees),
                                           zen::fadeOut(kLightFade), zen::call([weakBurst] {
                                               if (zen::Node* b = weakBurst.get())
                                                   b->removeFromParent();
                                           })));
    }
    if (c_.timeline) c_.timeline->play(kPassAnimation, false);
}

void ScoreDisplay::restorePassBadge() {
    // Marking the pass as shown also keeps showPassEffect() from celebrating it again at the next
    // score change.
    passShown_ = logic_.isPassLv();
    if (passShown_ && c_.timeline) c_.timeline->play(kPassAnimation, false);
}
