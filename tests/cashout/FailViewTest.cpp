// The failed-exchange note: it opens by name with its layout's text and closes telling its opener.
#include <gtest/gtest.h>

#include <vector>

#include "CashoutTestEnv.h"
#include "cashout/CashoutViews.h"
#include "cashout/FailView.h"
#include "ui/ViewCatalog.h"

namespace {

using FailViewTest = CashoutTest;

TEST_F(FailViewTest, OpensByNameAndClosingTellsTheOpener) {
    ViewCatalog catalog;
    registerCashoutViews(catalog);
    auto* view = push(dynamic_cast<FailView*>(catalog.create("FailView")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(topViewType(), FailView::kViewTypeId);
    EXPECT_NE(textOf(view, "Text_tip").find("gems"), std::string::npos);
    std::vector<bool> told;
    view->set([&told](bool b) { told.push_back(b); });
    tapIn(view, "Button_Close");
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
}

}  // namespace
