// What the program hands the desktop runner: its launch, and what to do on going away and coming back.
#include "engine/sdl/AppDelegate.h"

#include "engine/core/Director.h"
#include "engine/services/AudioEngine.h"

namespace zen {

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->pause();
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseBackgroundMusic();
    AudioEngine::getInstance()->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->resume();
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeBackgroundMusic();
    AudioEngine::getInstance()->resumeAllEffects();
}

}  // namespace zen
