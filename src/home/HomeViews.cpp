// Adds the home subsystem's popups to the catalogue of views the program can open by name.
#include "home/HomeViews.h"

#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "home/BuyPropView.h"
#include "home/ChestView.h"
#include "home/DailyChestView.h"
#include "home/MainScene.h"
#include "home/ShopView.h"
#include "home/SignLayer.h"
#include "home/SpinView.h"
#include "home/TaskView.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace {

constexpr const char* kSampleBoosterText = "Change the color of a block.";
constexpr const char* kSampleBoosterName = "magicTool";
constexpr const char* kSampleBoosterIcon = "resource/main_ui_prop_wand.png";
constexpr int kSampleLevel = 1;
constexpr int kStandInTypeId = 8;

zen::Node* sampleBuyProp() {
    BuyPropView* view = BuyPropView::create();
    if (!view) return nullptr;
    view->setContent(kSampleBoosterText);
    view->setRewardName(kSampleBoosterName);
    view->setIcon(kSampleBoosterIcon);
    return view;
}

zen::Node* sampleTask() {
    TaskView* view = TaskView::create();
    if (!view) return nullptr;
    view->setCurLv(kSampleLevel);
    return view;
}

// The catalogue pushes what it builds, but the chest is never pushed: a stand-in for the play
// screen is pushed instead, under a clear shade, and on its first frame puts the chest on the
// stack root, where the play screen puts it. Giving the chest up takes the stand-in away.
zen::Node* sampleChest() {
    zen::RefPtr<ChestView> chest(ChestView::create());
    if (!chest) return nullptr;
    zen::Node* standIn = zen::Node::create();
    // The stack shows only typed views; the stand-in carries the chest's type.
    static int chestType = ChestView::kViewTypeId;
    standIn->setUserData(&chestType);
    // A raw pointer: the action belongs to the stand-in and cannot outlive it.
    standIn->runAction(zen::call([chest, standIn] {
        PopViewManage* stack = PopViewManage::getInstance();
        zen::Node* root = stack->getPopRootNode();
        if (!root) return;
        // The chest brings its own shade; the stand-in's would only darken it twice.
        if (zen::Node* wrapper = standIn->getParent()) wrapper->setOpacity(0);
        chest->set([] { PopViewManage::getInstance()->popView(); });
        root->addChild(chest.get(), ChestView::kZOrder);
    }));
    return standIn;
}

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
    catalog.add("BuyPropView", sampleBuyProp);
    catalog.add("TaskView", sampleTask);
    catalog.add("ChestView", sampleChest);
    catalog.add("DailyChestView", sampleDailyChest);
    catalog.add("MainScene", sampleHome);
    catalog.add("SignLayer", [] { return static_cast<zen::Node*>(SignLayer::create()); });
    catalog.add("SpinView", [] { return static_cast<zen::Node*>(SpinView::create()); });
    catalog.add("ShopView", [] { return ShopView::create(); });
}
