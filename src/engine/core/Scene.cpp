// The root of a displayed scene graph; sized to the window.
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace zen {

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace zen
