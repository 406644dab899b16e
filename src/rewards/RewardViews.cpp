// Adds the reward popups to the catalogue of views the program can open by name.
#include "rewards/RewardViews.h"

#include "data/LocalLanguage.h"
#include "engine/actions/Actions.h"
#include "engine/core/Node.h"
#include "platform/SceneEventTable.h"
#include "rewards/BuyPropView.h"
#include "rewards/ChestView.h"
#include "rewards/OpenRewardView.h"
#include "rewards/RewardItem.h"
#include "rewards/TaskView.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace {
constexpr float kSampleGems = 30.0f;
constexpr const char* kSampleItem = "resource/main_ui_prop_hammer.png";
constexpr const char* kSampleBoosterText = "Change the color of a block.";
constexpr const char* kSampleBoosterName = "magicTool";
constexpr const char* kSampleBoosterIcon = "resource/main_ui_prop_wand.png";
constexpr int kSampleLevel = 1;

zen::Node* sampleReward() {
    OpenRewardView* view = OpenRewardView::create();
    if (!view) return nullptr;
    view->setIsOpen(false);
    view->setEventSceneName(OpenRewardView::kLevelPassCoinScene);
    view->setSDKEventLogData(SceneEventTable::events(OpenRewardView::kLevelPassCoinScene));
    view->setRewardMode(RewardMode::Gems, kSampleGems, false);
    view->setShowCloseBtn(0);
    view->setIsDoubleVideo(true);
    view->closeCallback = [](bool) { PopViewManage::getInstance()->popView(); };
    return view;
}

zen::Node* sampleItem() {
    RewardItem* view = RewardItem::create();
    if (!view) return nullptr;
    view->set(1, kSampleItem, [] { PopViewManage::getInstance()->popView(); });
    return view;
}

zen::Node* sampleBuyProp() {
    BuyPropView* view = BuyPropView::create();
    if (!view) return nullptr;
    view->setContent(LocalLanguage::get(kSampleBoosterText));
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
}  // namespace

void registerRewardViews(ViewCatalog& catalog) {
    catalog.add("OpenRewardView", sampleReward);
    catalog.add("RewardItem", sampleItem);
    catalog.add("BuyPropView", sampleBuyProp);
    catalog.add("TaskView", sampleTask);
    catalog.add("ChestView", sampleChest);
}
