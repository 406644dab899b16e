// The item reward: what it shows, and taps that count only once it is ready.
#include <gtest/gtest.h>

#include "RewardTestEnv.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/RewardItem.h"
#include "rewards/RewardViews.h"
#include "ui/ViewCatalog.h"

namespace {

// Checks that the item reward passes taps to whoever opened it, and that the catalogue's wiring
// alone is enough for both popups to work. Taps here go straight to the event dispatcher as a
// touch that begins and ends at one point, with no button to look up, because a tap anywhere
// counts.
class RewardItemTest : public RewardTest {
protected:
    static void tapAnywhere() {
        const zen::Vec2 p(100, 100);
        director()->getEventDispatcher().dispatchTouchBegan(0, p);
        director()->getEventDispatcher().dispatchTouchEnded(0, p);
    }
};

// The delay is pinned at 1.4 s and 1.6 s. The early tap is dropped, not saved up, so the two later
// taps make 2 and not 3.
TEST_F(RewardItemTest, TapsCallTheOpenerOnlyAfterTheReadyDelayAndNeverCloseItByThemselves) {
    RewardItem* item = RewardItem::create();
    ASSERT_NE(item, nullptr);
    int taps = 0;
    item->set(2, "resource/main_ui_prop_wand.png", [&] { ++taps; });
    PopViewManage::getInstance()->pushView(item);
    EXPECT_EQ(item->countText->getString(), "X2");
    EXPECT_EQ(item->tapText->getString(), "Tap to continue");
    EXPECT_EQ(effectsPlayed().front(), "Audio/reward.mp3");

    advance(1.4);
    tapAnywhere();
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(item->isReady());
    advance(0.2);
    tapAnywhere();
    tapAnywhere();
    EXPECT_EQ(taps, 2) << "once per tap until the opener closes it";
    EXPECT_EQ(stackDepth(), 1);
    EXPECT_LT(item->tapText->getOpacity(), 255) << "the hint blinks";
}

// The test sets neither amount nor callback: the 30 gems and the closing after a collect or a tap
// have to come with the views the catalogue creates.
TEST_F(RewardItemTest, TheProgramOpensBothRewardPopupsInAWorkingSetUp) {
    ViewCatalog catalog;
    registerRewardViews(catalog);
    auto* reward = dynamic_cast<OpenRewardView*>(catalog.create("OpenRewardView"));
    ASSERT_NE(reward, nullptr);
    PopViewManage::getInstance()->pushView(reward);
    EXPECT_EQ(reward->amountText->getString(), "+30");
    EXPECT_TRUE(reward->doubleButton->isVisible());
    advance(3.3);
    ASSERT_TRUE(tap("Button_collect"));
    advance(3.1);
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(MYGAMESAPCE::getGems(), 30);

    auto* item = dynamic_cast<RewardItem*>(catalog.create("RewardItem"));
    ASSERT_NE(item, nullptr);
    PopViewManage::getInstance()->pushView(item);
    advance(1.6);
    tapAnywhere();
    frames(1);
    EXPECT_EQ(stackDepth(), 0);
}

}  // namespace
