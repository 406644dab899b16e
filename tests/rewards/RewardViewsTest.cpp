// The reward popups in the catalogue: each opens by name the way its opener shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "rewards/BuyPropView.h"
#include "rewards/ChestView.h"
#include "rewards/RewardViews.h"
#include "rewards/TaskView.h"
#include "ui/ViewCatalog.h"

namespace {

class RewardViewsTest : public HomePopupTest {
protected:
    void SetUp() override {
        HomePopupTest::SetUp();
        registerRewardViews(catalog);
    }
    void openByName(const std::string& name) {
        zen::Node* view = catalog.create(name);
        ASSERT_NE(view, nullptr);
        PopViewManage::getInstance()->pushView(view);
        advance(0.5);
    }
    // A search by type, since the chest is a direct child of the root and not inside the stack's
    // wrapper; null once it has gone.
    ChestView* chestOnRoot() const {
        for (const auto& child : root_->getChildren())
            if (auto* chest = dynamic_cast<ChestView*>(child.get())) return chest;
        return nullptr;
    }

    ViewCatalog catalog;
};

TEST_F(RewardViewsTest, ThePushedPopupsOpenAsTheirOpenersFillThem) {
    openByName("BuyPropView");
    EXPECT_EQ(topViewType(), BuyPropView::kViewTypeId);
    EXPECT_EQ(hostEvents(),
              std::vector<std::string>{"OnScenseToolShowWin|rewardContent|magicTool||"});
    PopViewManage::getInstance()->clearView();

    openByName("TaskView");
    EXPECT_EQ(topViewType(), TaskView::kViewTypeId);
    ASSERT_TRUE(zen::testing::findVisibleNode(root_.get(), "Text_ppnum"));
}

// The chest lies on the stack root above every view, over a clear stand-in that leaves with it.
TEST_F(RewardViewsTest, TheChestOpensOnTheStackRootAndGivingItUpLeavesNothingBehind) {
    openByName("ChestView");
    ChestView* chest = chestOnRoot();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getLocalZOrder(), ChestView::kZOrder);
    EXPECT_EQ(topViewType(), ChestView::kViewTypeId);
    ASSERT_EQ(stackDepth(), 1);
    EXPECT_EQ(root_->getChildByTag(PopViewManage::getInstance()->getCurTag())->getOpacity(), 0)
        << "the chest brings its own shade";

    advance(3.0);
    ASSERT_TRUE(tap("Text_giveup"));
    EXPECT_EQ(chestOnRoot(), nullptr);
    EXPECT_EQ(stackDepth(), 0);
}

}  // namespace
