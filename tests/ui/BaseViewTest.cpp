// The view base: layout loading and binding, screen fitting, the progress steps, type ids.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "ui/DesignResolution.h"
#include "ui/ScreenFit.h"

namespace {

// These tests run the view base on a stepped Director through two small views, a popup-like one
// that fits itself when it enters the scene and a layer that has to be told to. A test sets the
// frame size first, which decides the visible height at a fixed width of 720, then adds a view and
// reads back its layout root and named nodes. The remaining tests cover how names are bound to
// control pointers, how the layout and its timeline are attached, and how a progress bar is
// stepped. Time passes only through explicit advances, so the expected positions and step values
// are exact up to float rounding.
class BaseViewTest : public UiTest {
protected:
    // A fresh view on a screen whose visible height is h, entered into the scene.
    FitView* showAtHeight(float h) {
        // The size has to be set before the view is added, because the view fits itself on
        // entering. With a frame as wide as the design, h pixels are also h units of visible
        // height.
        director()->setFrameSize({DesignResolution::kWidth, h});
        FitView* view = FitView::create();
        scene_->addChild(view);
        return view;
    }
};

TEST(DesignResolutionTest, HeightFollowsTheScreenAtFixedWidth) {
    struct Case {
        float pixelsWide, pixelsHigh, visibleHeight;
    };
    // The height is scaled by the same factor as the width: 2340 * 720 / 1080 = 1560, and 2048 *
    // 720 / 1536 = 960.
    const std::vector<Case> cases = {{720, 1280, 1280}, {1080, 2340, 1560}, {1536, 2048, 960}};
    zen::Director* director = zen::Director::getInstance();
    for (const Case& c : cases) {
        director->reset();
        director->setFrameSize({c.pixelsWide, c.pixelsHigh});
        DesignResolution::apply();
        EXPECT_FLOAT_EQ(director->getVisibleSize().width, 720) << c.pixelsWide;
        EXPECT_FLOAT_EQ(DesignResolution::visibleHeight(), c.visibleHeight) << c.pixelsWide;
    }
    // This test has no fixture to restore the shared Director, so it must not leave the last
    // case's frame size behind.
    director->reset();
}

// The root shrinks on taller and shorter screens alike. At 1560 the scale is 1280 / 1560, about
// 0.82, and at 960 it is 960 / 1280 = 0.75. The x offset keeps the 720 wide layout centred: at
// 0.75 it is 540 wide, which leaves 90 on each side. Only the tall case moves "Top", by 70 for 280
// extra units, while "Mid" stays put.
TEST_F(BaseViewTest, AdaptiveFitsTheLayoutToTheVisibleHeight) {
    struct Case {
        float h, scale, x, y, topY, midY;
    };
    // The layout root is loaded at (0, 12); "Top" sits in the top band at 1200, "Mid" at 1100.
    const std::vector<Case> cases = {
        {1280, 1.0f, 0.0f, 12.0f, 1200, 1100},
        {1560, 1280.0f / 1560.0f, (1 - 1280.0f / 1560.0f) * 360, 140.0f, 1270, 1100},
        {960, 0.75f, 90.0f, 12.0f, 1200, 1100},
    };
    for (const Case& c : cases) {
        FitView* view = showAtHeight(c.h);
        ASSERT_NE(view, nullptr);
        zen::Node* root = view->getRootNode();
        EXPECT_NEAR(root->getScaleX(), c.scale, 1e-4) << c.h;
        EXPECT_NEAR(root->getScaleY(), c.scale, 1e-4) << c.h;
        EXPECT_NEAR(root->getPositionX(), c.x, 1e-3) << c.h;
        EXPECT_NEAR(root->getPositionY(), c.y, 1e-3) << c.h;
        EXPECT_FLOAT_EQ(view->getNodeByName("Top")->getPositionY(), c.topY) << c.h;
        EXPECT_FLOAT_EQ(view->getNodeByName("Mid")->getPositionY(), c.midY) << c.h;
    }
    // Ties the formula used in the table to a plain number, so the two cannot drift together.
    EXPECT_NEAR((1 - 1280.0f / 1560.0f) * 360, 64.6f, 0.05f);
}

// Fitting must be repeatable. Entering has already fitted the view once, so a lift added to the
// current position instead of the loaded one would put "Top" at 1340 rather than 1270.
TEST_F(BaseViewTest, AdaptingAgainStartsFromTheLayoutAsLoaded) {
    FitView* view = showAtHeight(1560);
    view->adaptive();  // a second enter must not lift the top band twice
    EXPECT_FLOAT_EQ(view->getNodeByName("Top")->getPositionY(), 1270);
    EXPECT_NEAR(view->getRootNode()->getPositionY(), 140, 1e-3);

    // Going from tall to short must also take the earlier lift back, not just skip a new one.
    director()->setFrameSize({720, 960});
    view->adaptive();
    EXPECT_FLOAT_EQ(view->getNodeByName("Top")->getPositionY(), 1200);
    EXPECT_NEAR(view->getRootNode()->getPositionY(), 12, 1e-3);
    EXPECT_NEAR(view->getRootNode()->getScaleX(), 0.75f, 1e-4);
}

// A window resized while views are shown: each fits again at once, as if it had just entered at
// the new size, and the background that holds them covers the whole new visible area.
TEST_F(BaseViewTest, AResizedWindowRefitsShownViewsAndTheBackgroundAtOnce) {
    // 450 by 800 gives a visible height of exactly 1280, so everything starts at scale 1.
    director()->setFrameSize({450, 800});
    zen::Sprite* background = zen::Sprite::create("background/home_ui_bg.jpg");
    ASSERT_NE(background, nullptr);
    background->setAnchorPoint({0.5f, 0});
    background->setPosition(360, 0);
    scene_->addChild(background);
    ScreenFit::fitBackground(background);
    FitView* popup = FitView::create();
    stack()->pushView(popup, zen::Color4B(0, 0, 0, 200));
    ScreenView* screen = ScreenView::create();
    scene_->addChild(screen);
    // This view does not fit itself on entering, unlike the popup, so its first fit is made by
    // hand.
    screen->adaptive();
    const zen::Size picture = background->getContentSize();

    struct Case {
        float wide, high;
    };
    // The visible heights are 960, 960, 1920, 405 and 1280. The last case returns to the starting
    // size, which the checks after the loop rely on.
    for (const Case& c : std::vector<Case>{{600, 800}, {450, 600}, {300, 800}, {800, 450},
                                           {450, 800}}) {
        SCOPED_TRACE(std::to_string(int(c.wide)) + "x" + std::to_string(int(c.high)));
        director()->setFrameSize({c.wide, c.high});
        const float h = DesignResolution::visibleHeight();
        for (zen::Node* root : {popup->getRootNode(), screen->getRootNode()}) {
            // The expected fit is made on a new node at the loaded position (0, 12), so it carries
            // nothing over from earlier sizes.
            ScreenFit expected;
            zen::RefPtr<zen::Node> fresh = zen::Node::create();
            fresh->setPosition(0, 12);
            expected.apply(fresh.get(), h);
            EXPECT_NEAR(root->getScaleX(), fresh->getScaleX(), 1e-4);
            EXPECT_NEAR(root->getPositionX(), fresh->getPositionX(), 1e-3);
            EXPECT_NEAR(root->getPositionY(), fresh->getPositionY(), 1e-3);
            // The layout's top edge stays on screen and it stays in the middle across.
            const zen::Vec2 topRight = root->convertToWorldSpace({720, 1280});
            // Left and right edges adding up to 720 means equal gaps on both sides. The top may
            // pass h by 12 because the layout is loaded 12 units up, with 0.5 of slack.
            const zen::Vec2 bottomLeft = root->convertToWorldSpace({0, 0});
            EXPECT_LE(topRight.y, h + 12.5f);
            EXPECT_NEAR(bottomLeft.x + topRight.x, 720, 1e-2);
        }
        EXPECT_FLOAT_EQ(popup->getNodeByName("Top")->getPositionY(),
                        h > 1280 ? 1200 + (h - 1280) * ScreenFit::kTopBandLift : 1200);
        // No band above or beside the background.
        const zen::Vec2 low = background->convertToWorldSpace({0, 0});
        const zen::Vec2 high = background->convertToWorldSpace({picture.width, picture.height});
        EXPECT_LE(low.x, 0.01f);
        EXPECT_LE(low.y, 0.01f);
        EXPECT_GE(high.x, 719.99f);
        EXPECT_GE(high.y, h - 0.01f);
    }
    // Back at the first size nothing may have accumulated over the five resizes.
    EXPECT_FLOAT_EQ(background->getScaleX(), 1);
    EXPECT_NEAR(popup->getRootNode()->getScaleX(), 1, 1e-6);
    EXPECT_NEAR(popup->getRootNode()->getPositionY(), 12, 1e-4);
}

TEST_F(BaseViewTest, ControlsTakeTheLastNodeOfTheirNameAndTheMapKeepsTheFirst) {
    FitView* view = FitView::create();
    ASSERT_NE(view, nullptr);
    // The first of the two nodes is reached by its path, since a lookup by name is what is being
    // tested.
    zen::Node* first = view->getRootNode()->getChildByName("Panel")->getChildByName("Button_1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(view->twinButton, nullptr);
    EXPECT_NE(view->twinButton, first);
    EXPECT_EQ(view->twinButton->getPositionX(), 600);  // the later one in pre-order
    EXPECT_EQ(view->getNodeByName("Button_1"), first);

    EXPECT_EQ(view->getNodeByName(""), nullptr);  // the layout has an unnamed node
    EXPECT_EQ(view->getNodeByName("Nowhere"), nullptr);
    EXPECT_EQ(view->missing, nullptr);
    // A node of the right name but another kind leaves the pointer null and logs it, and the view
    // is still created.
    EXPECT_EQ(view->wrongKind, nullptr);
    EXPECT_TRUE(logged("control 'Top' is not of the kind asked"));
    EXPECT_NE(view->okButton, nullptr);
    EXPECT_NE(view->bar, nullptr);

    zen::Node* other = nullptr;
    // A name can be registered once. A new name is still accepted after the layout has loaded.
    EXPECT_FALSE(view->registerCtrl("Button_1", &other));
    EXPECT_TRUE(view->registerCtrl("Late", &other));
}

TEST_F(BaseViewTest, LayoutIsAChildAtZOneAndItsTimelineWaits) {
    FitView* view = FitView::create();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getRootNode()->getParent(), view);
    EXPECT_EQ(view->getRootNode()->getLocalZOrder(), 1);
    ASSERT_NE(view->getTimeline(), nullptr);
    EXPECT_FALSE(view->getTimeline()->isPlaying());
    EXPECT_EQ(view->getViewTypeID(), 4);
    // The user data points at the type id, so it can be read through a plain node pointer.
    EXPECT_EQ(*static_cast<int*>(view->getUserData()), 4);
}

// When the layout cannot be loaded, init fails and create hands back null instead of a half-built
// view.
TEST_F(BaseViewTest, AMissingLayoutFailsTheView) {
    EXPECT_EQ(FitView::create(4, "NoSuchLayout.csb"), nullptr);
    EXPECT_TRUE(logged("NoSuchLayout"));
}

TEST_F(BaseViewTest, AnimationPauseHoldsTheLastFrame) {
    FitView* view = FitView::create();
    scene_->addChild(view);
    view->setAnimationPause("pass");
    view->getTimeline()->play("pass", false);
    advance(1.0);
    EXPECT_TRUE(view->getTimeline()->isPaused());
    EXPECT_EQ(view->getNodeByName("Mid")->getOpacity(), 255);
}

TEST_F(BaseViewTest, ProgressRisesInEqualStepsToTheTarget) {
    FitView* view = FitView::create();
    scene_->addChild(view);
    ASSERT_FLOAT_EQ(view->bar->getPercent(), 50);
    std::vector<float> seen;
    // From 50 to 100 in 10 steps is 5 a step, so the first value reported is 55 and not the
    // starting 50.
    view->setProgressAction(
        view->bar, 100, [&](float p) { seen.push_back(p); }, 10, 0.05f);

    // The whole rise takes about 0.5 seconds, so after 0.2 it is under way but unfinished. The
    // bounds are loose so as not to depend on the frame a step falls in.
    advance(0.2);
    EXPECT_GT(seen.size(), 1u);
    EXPECT_LT(seen.size(), 10u);
    EXPECT_FLOAT_EQ(view->bar->getPercent(), seen.back());

    advance(1.0);
    const std::vector<float> expected = {55, 60, 65, 70, 75, 80, 85, 90, 95, 100};
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(view->bar->getPercent(), 100);
}

TEST_F(BaseViewTest, ProgressNeverMovesDown) {
    FitView* view = FitView::create();
    scene_->addChild(view);
    view->bar->setPercent(80);
    // An unrelated action on the bar acts as a witness: a refused call must neither stop it nor
    // add another beside it.
    view->bar->runAction(zen::forever(zen::delay(1.0f)));
    advance(1.0 / 60);
    bool called = false;
    view->setProgressAction(
        view->bar, 60, [&](float) { called = true; }, 10, 0.05f);
    // A target equal to the current value is refused like a lower one.
    view->setProgressAction(
        view->bar, 80, [&](float) { called = true; }, 10, 0.05f);
    advance(1.0);
    EXPECT_FALSE(called);
    EXPECT_FLOAT_EQ(view->bar->getPercent(), 80);
    EXPECT_EQ(view->bar->getNumberOfRunningActions(), 1u);  // the bar's own action still runs
}

TEST_F(BaseViewTest, ProgressWithoutStepsGoesThereInOne) {
    FitView* view = FitView::create();
    scene_->addChild(view);
    // Zero steps leave no step size to divide out, so the bar goes straight to the target. The
    // callback may be null.
    view->setProgressAction(view->bar, 90, nullptr, 0, 0.05f);
    advance(0.1);
    EXPECT_FLOAT_EQ(view->bar->getPercent(), 90);
    EXPECT_TRUE(logged("progress in 0 steps"));
}

TEST_F(BaseViewTest, LayerViewsAreAnchoredLikeNodeViews) {
    ScreenView* screen = ScreenView::create();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(screen->getAnchorPoint(), zen::Vec2::ZERO);
    // Placed at the window centre with a middle anchor, it covers the window like a popup.
    screen->setAnchorPoint(zen::Vec2::ANCHOR_MIDDLE);
    // A middle anchor at (360, 640) puts the lower left corner at the origin only if the layer is
    // 720 by 1280 and its anchor counts for its position.
    screen->setPosition(360, 640);
    scene_->addChild(screen);
    EXPECT_EQ(screen->convertToWorldSpace(zen::Vec2::ZERO), zen::Vec2::ZERO);
}

}  // namespace
