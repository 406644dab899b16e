// The game's application delegate, which both shells start: design resolution, the SDK facade,
// the host the shell hands in, and the first scene.
#include "game/ZintraApp.h"

#include "data/BoardServices.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FrameView.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "home/MainScene.h"
#include "platform/AnalyticsLogSink.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/MoxuManager.h"
#include "ui/DesignResolution.h"
#include "ui/PopViewManage.h"

using namespace zen;

ZintraApp::ZintraApp(SceneFactory firstScene, HostInstaller installHost)
    : firstScene_(std::move(firstScene)), installHost_(std::move(installHost)) {}

bool ZintraApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (FrameView* view = director->getFrameView()) view->setTitle(kTitle);
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    DesignResolution::apply();
    // The board draws from the engine's seeded generator, so --seed repeats its boards too.
    MYGAMESAPCE::installBoardServices();
    // The economy's grants reach the analytics log from the first one on.
    AnalyticsLogSink::install();
    if (installHost_) installHost_();
    // The host's "not ready" and similar notices reach the player as the game's own toasts,
    // in the language the game plays in.
    AndroidMoxuSDK::setToastSink([](const std::string& text) {
        PopViewManage::getInstance()->pushTipOnscene(LocalLanguage::get(text));
    });
    // Until the answer comes the cash features stay off; the home screen polls for it.
    MoxuManager::init(&ZintraApp::onSdkInitialised);
    // A store that is locked or unreadable now is read as soon as it can be, and writes a lock
    // held back are put on disk, without any frame waiting for either.
    MYGAMESAPCE::startStoreRetries();
    // Any first scene may lead back home when play ends.
    MainScene::registerHomeFactory();
    Scene* scene = firstScene_ ? firstScene_() : MainScene::scene();
    if (!scene) {
        logError("app", "the first scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}

void ZintraApp::applicationDidEnterBackground() {
    Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        PopViewManage::kEventAppLeaving);
    AppDelegate::applicationDidEnterBackground();
}

void ZintraApp::applicationWillTerminate() {
    Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        PopViewManage::kEventAppLeaving);
}

void ZintraApp::onSdkInitialised(bool success) {
    logInfo("app", success ? kSdkReadyLine : kSdkFailedLine);
    MYGAMESAPCE::setIsTurnPP(success);
}
