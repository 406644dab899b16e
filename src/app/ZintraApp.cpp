// The program's application delegate: sets up the window's design resolution and the first scene.
#include "app/ZintraApp.h"

#include "app/DemoScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/FrameView.h"
#include "engine/core/Scene.h"

using namespace zen;

ZintraApp::ZintraApp(SceneFactory firstScene) : firstScene_(std::move(firstScene)) {}

bool ZintraApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    if (FrameView* view = director->getFrameView()) view->setTitle("Zintra");
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
    Scene* scene = firstScene_ ? firstScene_() : DemoScene::create();
    if (!scene) {
        logError("app", "the first scene could not be built");
        return false;
    }
    director->runWithScene(scene);
    return true;
}
