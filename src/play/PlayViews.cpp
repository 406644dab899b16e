// Adds the play popups to the catalogue of views the program can open by name.
#include "play/PlayViews.h"

#include "board/GameEngine.h"
#include "data/ResourcePath.h"
#include "engine/actions/Actions.h"
#include "play/CheckGameEndTipView.h"
#include "play/FightLayer.h"
#include "play/GameOverLayer.h"
#include "play/LevelLayer.h"
#include "play/PauseLayer.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace {

constexpr const char* kSampleLevel = "12";
constexpr const char* kSampleTarget = "25400";
constexpr const char* kSampleScore = "18750";

void closeTop() { PopViewManage::getInstance()->popView(); }

zen::Node* sampleBanner() {
    LevelLayer* view = LevelLayer::create();
    if (!view) return nullptr;
    view->set(kSampleLevel, kSampleTarget);
    view->show([] {});
    return view;
}

zen::Node* samplePause() {
    PauseLayer* view = PauseLayer::create();
    if (!view) return nullptr;
    view->set(
        false, [](bool) {}, closeTop);
    return view;
}

zen::Node* sampleGameOver() {
    GameOverLayer* view = GameOverLayer::create();
    if (!view) return nullptr;
    view->set(closeTop, closeTop);
    view->setScore(kSampleScore);
    return view;
}

zen::Node* sampleOutOfReachTip() {
    CheckGameEndTipView* view = CheckGameEndTipView::create();
    if (!view) return nullptr;
    view->set([](bool) {});
    return view;
}

// The saved run, if any, is left alone: opening the screen only to look at it must not cost it.
zen::Node* sampleFreshRun() {
    // The home screen normally loads the pictures and applies the theme before play starts.
    ResourcePath::getInstance()->loadData();
    PopViewManage* stack = PopViewManage::getInstance();
    if (stack->getCurTheme() == 0) stack->setTheme(1);
    stack->setThemeBg(false);
    return FightLayer::createDetached();
}

// The picker lives inside the play screen: a fresh run that, once its stars have landed, aims
// the wand at a star near the right edge, where the bubble keeps to the screen.
zen::Node* sampleColourPicker() {
    auto* view = static_cast<FightLayer*>(sampleFreshRun());
    if (!view) return nullptr;
    constexpr int kRow = 4;
    constexpr int kCol = 9;
    constexpr int kAimTag = 0x9ec;
    zen::WeakPtr<FightLayer> self(view);
    auto aimOnceLive = zen::call([self] {
        FightLayer* v = self.get();
        if (!v || v->isTouchLocked()) return;
        v->stopActionByTag(kAimTag);
        v->startBooster(0);
        v->setUseItemEff(v->getGameEngine().getStarData(kRow, kCol));
    });
    view->runAction(zen::tagged(zen::forever(zen::seq(zen::delay(0.1f), aimOnceLive)), kAimTag));
    return view;
}

}  // namespace

void registerPlayViews(ViewCatalog& catalog) {
    catalog.add("LevelLayer", sampleBanner);
    catalog.add("PauseLayer", samplePause);
    catalog.add("GameOverLayer", sampleGameOver);
    catalog.add("CheckGameEndTipView", sampleOutOfReachTip);
    catalog.add("FightLayer", sampleFreshRun);
    catalog.add("Item1Pop", sampleColourPicker);
}
