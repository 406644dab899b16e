// A plain scene holding one view on the view stack.
#include "app/OpenViewScene.h"

#include "data/LocalLanguage.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "ui/DesignResolution.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

OpenViewScene* OpenViewScene::create(const ViewCatalog& catalog, const std::string& viewName) {
    OpenViewScene* scene = zen::createNode<OpenViewScene>();
    if (!scene || !scene->build(catalog, viewName)) return nullptr;
    return scene;
}

bool OpenViewScene::build(const ViewCatalog& catalog, const std::string& viewName) {
    DesignResolution::apply();
    LocalLanguage::getInstance()->loadChosenLanguage();

    // Anchored at its corner so the wrappers, laid out from the root's origin, cover the window.
    stackRoot_ = zen::Sprite::create();
    stackRoot_->setAnchorPoint(zen::Vec2::ZERO);
    addChild(stackRoot_);
    PopViewManage* stack = PopViewManage::getInstance();
    stack->setPopRootNode(stackRoot_);
    stack->setThemeBg(true);

    view_ = catalog.create(viewName);
    if (!view_) {
        zen::logError("app", "cannot open view '" + viewName + "'");
        return false;
    }
    stack->pushView(view_);
    return true;
}
