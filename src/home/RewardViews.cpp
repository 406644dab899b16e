// Adds the reward popups to the catalogue of views the program can open by name.
#include "home/RewardViews.h"

#include "home/OpenRewardView.h"
#include "home/RewardItem.h"
#include "platform/SceneEventTable.h"
#include "ui/PopViewManage.h"
#include "ui/ViewCatalog.h"

namespace {
// Builds both reward popups with fixed sample values and registers the builders by name. The
// catalogue receives functions, so registering creates no view; a builder returns null when its
// view cannot be created.
constexpr float kSampleGems = 30.0f;
constexpr const char* kSampleItem = "resource/main_ui_prop_hammer.png";

zen::Node* sampleReward() {
    OpenRewardView* view = OpenRewardView::create();
    if (!view) return nullptr;
    view->setIsOpen(false);
    view->setEventSceneName(OpenRewardView::kLevelPassCoinScene);
    view->setSDKEventLogData(SceneEventTable::events(OpenRewardView::kLevelPassCoinScene));
    view->setRewardMode(RewardMode::Gems, kSampleGems, false);
    // Zero keeps the close button hidden, leaving the double video or the collect button, which
    // fades in after 3 seconds, as the ways on.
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
}  // namespace

void registerRewardViews(ViewCatalog& catalog) {
    catalog.add("OpenRewardView", sampleReward);
    catalog.add("RewardItem", sampleItem);
}
