// Adds the home subsystem's popups to the catalogue of views the program can open by name.
#include "home/HomeViews.h"

#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "home/DailyChestView.h"
#include "home/MainScene.h"
#include "home/SignLayer.h"
#include "home/SpinView.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace {

constexpr int kStandInTypeId = 8;

// The home screen's callback also refreshes its red dots; opened alone, popping is all there is.
zen::Node* sampleDailyChest() {
    DailyChestView* view = DailyChestView::create();
    if (!view) return nullptr;
    view->set([](bool) { PopViewManage::getInstance()->popView(); });
    return view;
}

// The home screen is never pushed as a popup: a stand-in goes on the stack and on its first frame
// asks the stack to go home, which clears it and pushes a fresh home screen the way play ends.
zen::Node* sampleHome() {
    MYGAMESAPCE::onFirstPlay();
    ResourcePath::getInstance()->loadData();
    MainScene::registerHomeFactory();
    zen::Node* standIn = zen::Node::create();
    // A type no view has, so the stack pushes it and then sees no home screen on top.
    static int standInType = kStandInTypeId;
    standIn->setUserData(&standInType);
    standIn->runAction(zen::call([] { PopViewManage::getInstance()->goToMainLayer(); }));
    return standIn;
}

}  // namespace

void registerHomeViews(ViewCatalog& catalog) {
    catalog.add("DailyChestView", sampleDailyChest);
    catalog.add("MainScene", sampleHome);
    catalog.add("SignLayer", [] { return static_cast<zen::Node*>(SignLayer::create()); });
    catalog.add("SpinView", [] { return static_cast<zen::Node*>(SpinView::create()); });
}
