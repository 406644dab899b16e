// The panel of the booster being aimed, at several screen shapes: its name and tip stay on one
// line inside their width and clear of the progress bar, the level and the board, and the shade
// around it covers the whole screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FightTestEnv.h"
#include "data/SettingAccess.h"
#include "engine/testing/NodeFinder.h"

namespace {

using zen::Rect;

bool overlaps(const Rect& a, const Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0.5f && h > 0.5f;
}

class AimPanelFitTest : public FightTest {};

TEST_F(AimPanelFitTest, TheAimedBoostersNameAndTipClearTheProgressAndTheBoardOverAWholeShade) {
    struct Booster {
        int button;
        SettingOption stock;
    };
    for (float h : {1280.0f, 1560.0f, 960.0f, 405.0f}) {
        for (const Booster& b : {Booster{1, SettingOption::numItem_1},
                                 Booster{3, SettingOption::numItem_3}}) {
            SCOPED_TRACE(std::to_string(int(h)) + " booster " + std::to_string(b.button));
            director()->setFrameSize({DesignResolution::kWidth, h});
            stack()->clearView();
            MYGAMESAPCE::setSettingOptionInt(b.stock, 1);
            // One pair at the bottom left, so the restored board is still in play.
            Cells cells = quietBoard();
            cells[cell(0, 1)] = 0;
            saveRun(cells, 1, 4240);
            FightLayer* view = openResumed();
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(settle(view));
            ASSERT_TRUE(zen::testing::tapNode("Button_Item_" + std::to_string(b.button)));
            ASSERT_TRUE(view->itemPanel->isVisible());

            zen::Node* root = view->getRootNode();
            const float side = FightLayer::kBoardSide * root->getScaleX();
            const Rect board(root->convertToWorldSpace(view->getBoardOrigin()), zen::Size(side, side));
            std::vector<std::pair<std::string, Rect>> clear = {{"board", board}};
            for (const char* name : {"Text_Porgress", "PorgressBar", "Text_Level"})
                clear.emplace_back(name, zen::testing::worldRect(view->getNodeByName(name)));
            for (zen::Text* text : {view->itemText, view->itemTipText}) {
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->getLines().size(), 1u) << text->getString();
                const Rect r = zen::testing::worldRect(text);
                for (const auto& [name, other] : clear)
                    EXPECT_FALSE(overlaps(r, other)) << text->getString() << " over " << name;
                // The label inside keeps to the text's own width.
                const Rect drawn = zen::testing::worldRect(text->getLabel());
                EXPECT_LE(drawn.size.width, r.size.width + 0.5f) << text->getString();
            }
            // The dimmed screen around the panel reaches every edge, a wide window's too.
            zen::Node* dim = view->getDimLayer();
            ASSERT_TRUE(dim && dim->isVisible());
            const Rect shaded = zen::testing::worldRect(dim);
            EXPECT_LE(shaded.getMinX(), 0.5f);
            EXPECT_LE(shaded.getMinY(), 0.5f);
            EXPECT_GE(shaded.getMaxX(), DesignResolution::kWidth - 0.5f);
            EXPECT_GE(shaded.getMaxY(), h - 0.5f);
            ASSERT_TRUE(zen::testing::tapNode("Button_Item_" + std::to_string(b.button)));
        }
    }
}

}  // namespace
