// What the home screen's header shows at several screen shapes: a long player name inside its
// pill, and the popups that bring a header of their own hiding the home screen's beneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/HomeTestEnv.h"
#include "data/Economy.h"
#include "engine/core/Scene.h"
#include "engine/testing/NodeFinder.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "home/MainScene.h"
#include "cashout/ShopView.h"
#include "home/SpinView.h"
#include "ui/DesignResolution.h"

namespace {

using zen::Rect;

// Screen shapes in design units: the phone's, a taller and a wider one.
const std::vector<float> kVisibleHeights = {1280, 1560, 960};

bool contains(const Rect& outer, const Rect& inner) {
    constexpr float kSlack = 0.5f;
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

class HomeFitTest : public HomePopupTest {
protected:
    void SetUp() override {
        HomePopupTest::SetUp();
        MYGAMESAPCE::setIsTurnPP(true);  // the shop opens only then
        DesignResolution::apply();
    }
    void TearDown() override {
        MYGAMESAPCE::setIsTurnPP(false);
        HomePopupTest::TearDown();
    }

    // The first home screen as start-up builds it, on a screen whose visible height is h.
    MainScene* startHome(float h) {
        director()->setFrameSize({DesignResolution::kWidth, h});
        PopViewManage::getInstance()->clearView();
        zen::Scene* scene = MainScene::scene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        director()->replaceScene(scene);
        frames(1);
        // The sign-in popup opens by itself a second later; the player would close it first.
        advance(1.2);
        if (topViewType() != MainScene::kViewTypeId) PopViewManage::getInstance()->popView();
        frames(1);
        return findHome();
    }
    static MainScene* findHome() {
        zen::Sprite* root = PopViewManage::getInstance()->getPopRootNode();
        zen::Node* wrapper = root ? root->getChildByTag(PopViewManage::getInstance()->getCurTag())
                                  : nullptr;
        return wrapper ? dynamic_cast<MainScene*>(wrapper->getChildByTag(PopViewManage::kViewTag))
                       : nullptr;
    }
    // The popup on top of the stack.
    static zen::Node* topPopup() {
        zen::Sprite* root = PopViewManage::getInstance()->getPopRootNode();
        zen::Node* wrapper = root->getChildByTag(PopViewManage::getInstance()->getCurTag());
        return wrapper ? wrapper->getChildByTag(PopViewManage::kViewTag) : nullptr;
    }
};

}  // namespace

TEST_F(HomeFitTest, ALongNameShrinksInsideTheNamePillBesideItsStar) {
    for (float h : kVisibleHeights) {
        SCOPED_TRACE(h);
        MainScene* home = startHome(h);
        ASSERT_NE(home, nullptr);
        // The longest name the editor takes, as its confirm announces it.
        MYGAMESAPCE::setPlayerName("WWWWWWWWWW");
        director()->getEventDispatcher().dispatchCustomEvent(PopViewManage::kEventUpdateName);
        auto* name = dynamic_cast<zen::Text*>(home->getNodeByName("player_name"));
        zen::Node* pill = home->getNodeByName("Inof_bg_2");
        ASSERT_TRUE(name && pill);
        ASSERT_EQ(name->getString(), "WWWWWWWWWW");
        const Rect box = zen::testing::worldRect(pill);
        // The pill's picture has its star in the left 80 of its 260 points.
        const float starRight = box.getMinX() + box.size.width * 80.0f / 260.0f;
        float drawnLeft = 1e9f, drawnRight = -1e9f;
        for (size_t i = 0; i < name->getLines().size(); ++i) {
            zen::Label* line = name->getLabel(i);
            ASSERT_NE(line, nullptr);
            // The glyphs, not the label's box: centred text starts inside its box.
            auto font = line->getFont();
            const float inset = (line->getContentSize().width - font->textWidth(line->getLines()[0])) / 2;
            const Rect r = zen::testing::worldRect(line);
            const float k = r.size.width / line->getContentSize().width;
            drawnLeft = std::min(drawnLeft, r.getMinX() + inset * k);
            drawnRight = std::max(drawnRight, r.getMaxX() - inset * k);
        }
        EXPECT_GE(drawnLeft, starRight);
        EXPECT_LE(drawnRight, box.getMaxX());
    }
    // A short name keeps the layout's size.
    MainScene* home = startHome(1280);
    ASSERT_NE(home, nullptr);
    MYGAMESAPCE::setPlayerName("Ann");
    director()->getEventDispatcher().dispatchCustomEvent(PopViewManage::kEventUpdateName);
    auto* name = dynamic_cast<zen::Text*>(home->getNodeByName("player_name"));
    ASSERT_NE(name, nullptr);
    EXPECT_FLOAT_EQ(name->getLabel()->getRenderedFontSize(), name->getFontSize());
}

TEST_F(HomeFitTest, TheSpinAndTheShopHideTheHomeHeaderUnderTheirOwn) {
    for (float h : kVisibleHeights) {
        for (const char* button : {"Button_spin", "Button_shop"}) {
            SCOPED_TRACE(std::to_string(int(h)) + " " + button);
            MainScene* home = startHome(h);
            ASSERT_NE(home, nullptr);
            ASSERT_TRUE(tap(button));
            advance(0.5);  // grown in
            zen::Node* popup = topPopup();
            ASSERT_NE(popup, nullptr);
            ASSERT_NE(topViewType(), MainScene::kViewTypeId);
            auto* band = dynamic_cast<zen::Layout*>(
                zen::testing::findVisibleNode(popup, "Header_band"));
            ASSERT_NE(band, nullptr) << "the popup has an opaque header band";
            EXPECT_EQ(band->getBackGroundColorOpacity(), 255);
            EXPECT_EQ(band->getDisplayedOpacity(), 255);
            const Rect cover = zen::testing::worldRect(band);
            for (const char* control : {"Inof_bg_2", "player_name", "Image_gems_bg", "GemNums",
                                        "BuyGems", "Button_setting"}) {
                zen::Node* node = home->getNodeByName(control);
                ASSERT_NE(node, nullptr) << control;
                EXPECT_TRUE(contains(cover, zen::testing::worldRect(node))) << control;
            }
            // The popup's own header stands on the band, in the window.
            const zen::Size visible = director()->getVisibleSize();
            for (const char* control : {"backButton", "Button_back", "GemNums", "text_current"}) {
                zen::Node* node = zen::testing::findVisibleNode(popup, control);
                if (!node) continue;
                const Rect r = zen::testing::worldRect(node);
                EXPECT_TRUE(contains(cover, r)) << control;
                EXPECT_LE(r.getMaxY(), visible.height) << control;
            }
            PopViewManage::getInstance()->popView();
        }
    }
}
