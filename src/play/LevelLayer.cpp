// The level banner: the texts it is given and the one pass of its animation.
#include "play/LevelLayer.h"

#include "data/LocalLanguage.h"
#include "engine/base/Log.h"

LevelLayer* LevelLayer::create() {
    auto* view = new LevelLayer();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

LevelLayer::LevelLayer() {
    registerCtrl("Text_1", &titleText);
    registerCtrl("Text_2", &levelText);
    registerCtrl("Score", &targetText);
}

void LevelLayer::onUILoaded() {
    if (titleText) titleText->setString(LocalLanguage::get("Level"));
}

void LevelLayer::onEnter() {
    BaseView::onEnter();
    adaptive();
}

void LevelLayer::set(const std::string& level, const std::string& target) {
    if (levelText) levelText->setString(level);
    if (targetText) targetText->setString(target);
}

void LevelLayer::show(std::function<void()> then) {
    if (shown_) {
        zen::logWarn("play", "level banner shown twice; the second show is ignored");
        return;
    }
    shown_ = true;
    if (!timeline || !timeline->hasAnimation(kBannerAnimation)) {
        // Without its animation the banner would sit on the board forever and the level
        // would never start: skip straight to what follows.
        zen::logError("play", "level banner has no 'ani0' animation; skipped");
        removeFromParent();
        if (then) then();
        return;
    }
    // The callback belongs to the timeline, which the banner owns: `then` must be its own copy,
    // since removing the banner may end the banner before `then` runs.
    timeline->setAnimationEndCallback(kBannerAnimation, [this, then = std::move(then)] {
        removeFromParent();
        if (then) then();
    });
    timeline->play(kBannerAnimation, false);
}
