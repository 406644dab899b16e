// The second instance's window: the home background and one line over it.
#include "app/AlreadyRunningApp.h"

#include <algorithm>

#include "game/ZintraApp.h"
#include "data/LocalLanguage.h"
#include "data/ResourcePath.h"
#include "engine/core/Director.h"
#include "engine/core/FrameView.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "ui/DesignResolution.h"

// Builds one static scene and hands it to the director, scheduling nothing and adding no buttons.
// The design resolution is applied before any size is read, and the language is set before the
// line's text is looked up. A background that cannot be created is skipped, so the line still
// appears without it.
bool AlreadyRunningApp::applicationDidFinishLaunching() {
    constexpr float kFontSize = 40.f;
    constexpr float kLineWidth = 600.f;
    zen::Director* director = zen::Director::getInstance();
    if (zen::FrameView* view = director->getFrameView()) view->setTitle(ZintraApp::kTitle);
    director->setAnimationInterval(ZintraApp::kFrameInterval);
    DesignResolution::apply();
    // The language asked for on this command line, if any: the other game's store is not read.
    const AllLanguage asked = LocalLanguage::getAskedLanguage();
    // With no language asked for, the line is shown in English.
    LocalLanguage::getInstance()->setLocalLanguage(
        asked == LocalLanguage::kNoLanguage ? LocalLanguage::kEnglish : asked);

    const float width = DesignResolution::kWidth;
    const float height = DesignResolution::visibleHeight();
    zen::Scene* scene = zen::Scene::create();
    if (zen::Sprite* background = zen::Sprite::create(kBackground)) {
        const zen::Size size = background->getContentSize();
        // The guard avoids dividing by zero. The larger ratio makes the picture cover the whole
        // area, cropping the overflow: a 720 × 1280 picture in a 720 × 1440 area gets max(1,
        // 1.125) and becomes 810 wide, losing 45 on each side.
        if (size.width > 0 && size.height > 0)
            background->setScale(std::max(width / size.width, height / size.height));
        background->setPosition(width * 0.5f, height * 0.5f);
        scene->addChild(background);
    }
    zen::Label* line = zen::Label::createWithTTF(
        LocalLanguage::get(kTextKey), ResourcePath::makeFontPath(ResourcePath::kGameFont),
        kFontSize, zen::Size::ZERO, zen::TextHAlignment::Center);
    line->setMaxLineWidth(kLineWidth);
    line->enableOutline(zen::Color4B(40, 16, 70, 255), 3);
    line->setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    line->setPosition(width * 0.5f, height * 0.5f);
    // Added after the background, at the same default order, so it draws on top.
    scene->addChild(line);
    director->runWithScene(scene);
    return true;
}
