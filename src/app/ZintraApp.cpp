// The program's application delegate: sets up the window's design resolution and the first scene.
#include "app/ZintraApp.h"

#include "app/DemoScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FrameView.h"
#include "engine/core/Scene.h"
#include "platform/AndroidMoxuSDK.h"
#include "platform/desktop/DesktopHost.h"
#include "ui/DesignResolution.h"
#include "ui/PopViewManage.h"

using namespace zen;

ZintraApp::ZintraApp(SceneFactory firstScene, Orvane::DesktopHostOptions host)
    : firstScene_(std::move(firstScene)), host_(std::move(host)) {}

bool ZintraApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (FrameView* view = director->getFrameView()) view->setTitle("Zintra");
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    DesignResolution::apply();
    Orvane::DesktopHost::installFromOptions(host_);
    // The host's "not ready" and similar notices reach the player as the game's own toasts.
    AndroidMoxuSDK::setToastSink(
        [](const std::string& text) { PopViewManage::getInstance()->pushTipOnscene(text); });
    Scene* scene = firstScene_ ? firstScene_() : DemoScene::create();
    if (!scene) {
        logError("app", "the first scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}
