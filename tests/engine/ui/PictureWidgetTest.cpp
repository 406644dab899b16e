// Buttons, image views, loading bars and atlas texts: which picture shows, over what area.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextAtlas.h"

using namespace zen;

namespace {

// Builds picture-based widgets from fixture images, drives them with touches and clock steps, and
// checks the outcome in two ways. Some checks ask the widget or its renderer for the current
// texture, size or scale; others draw the scene into a recording context and read back the quads
// and rects. A widget has to be in the scene before it can be touched or drawn, so tests that only
// query sizes leave that step out. The fixture sizes are baked into the expectations:
// btn_normal.png is 100 x 40, icon.png 32 x 32, panel9.png 30 x 30 and bar.png 200 x 20.
class PictureWidgetTest : public uitest::UiTest {};

std::string shownPicture(const ImageRenderer* r) {
    // Without a sprite frame the result is empty, so a comparison with a file name fails instead
    // of reading through a null frame.
    if (!r->getSpriteFrame()) return "";
    const std::string& path = r->getSpriteFrame()->texture()->path();
    // A path without a slash comes back whole: find_last_of gives npos, and npos + 1 wraps round
    // to 0.
    return path.substr(path.find_last_of('/') + 1);
}

TEST_F(PictureWidgetTest, ButtonShowsThePictureOfItsState) {
    Button* b = Button::create("btn_normal.png", "btn_pressed.png", "btn_disabled.png");
    b->setPosition(200, 200);
    scene->addChild(b);
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    EXPECT_EQ(shownPicture(b->getRenderer()), "btn_normal.png");

    press({200, 200});
    EXPECT_EQ(shownPicture(b->getRenderer()), "btn_pressed.png");
    drag({400, 400});  // finger slid off: normal again until it comes back
    EXPECT_EQ(shownPicture(b->getRenderer()), "btn_normal.png");
    lift({400, 400});

    b->setEnabled(false);
    EXPECT_EQ(shownPicture(b->getRenderer()), "btn_disabled.png");
    b->setEnabled(true);
    b->setBright(false);  // looks disabled, still works
    EXPECT_EQ(shownPicture(b->getRenderer()), "btn_disabled.png");
    int clicks = 0;
    b->addClickEventListener([&](Widget*) { ++clicks; });
    tap({200, 200});
    EXPECT_EQ(clicks, 1);

    // Missing state pictures fall back to the normal one, with a log line for the missing file.
    Button* plain = Button::create("btn_normal.png", "", "nope.png");
    plain->setEnabled(false);
    EXPECT_EQ(shownPicture(plain->getRenderer()), "btn_normal.png");
    // The empty pressed name is not reported, only nope.png is, hence exactly one line.
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(PictureWidgetTest, ButtonZoomsWhilePressedAndResizesForReal) {
    Button* b = Button::create("btn_normal.png");
    b->setPressedActionEnabled(true);
    b->setPosition(200, 200);
    scene->addChild(b);

    press({200, 200});
    // The zoom is timed by the director's clock, so time has to be advanced before the scale is
    // read; 0.1 s covers the whole change in either direction.
    advance(0.1);
    EXPECT_FLOAT_EQ(b->getRenderer()->getScale(), 1.1f);
    EXPECT_EQ(b->getContentSize(), Size(100, 40));  // the hit area does not grow
    lift({200, 200});
    advance(0.1);
    EXPECT_FLOAT_EQ(b->getRenderer()->getScale(), 1.0f);

    // A wider button: the picture and the area that takes taps both grow.
    b->setContentSize(Size(110, 40));
    EXPECT_EQ(b->getRenderer()->getContentSize(), Size(110, 40));
    // x = 254 tells the two widths apart: centred on 200, a 110 wide button ends at 255, a 100
    // wide one at 250.
    EXPECT_TRUE(b->hitTestPoint({254, 200}));
    uitest::RecordingContext ctx;
    drawScene(ctx);
    ASSERT_EQ(ctx.quads.size(), 1u);
    EXPECT_EQ(ctx.quads[0].contentSize, Size(110, 40));
}

// A picker button gets another picture and that picture's size; a size set by hand stays.
TEST_F(PictureWidgetTest, ButtonFollowsItsNormalPictureSizeUntilASizeIsSet) {
    Button* b = Button::create("btn_normal.png");
    b->loadTextureNormal("icon.png");
    EXPECT_EQ(b->getContentSize(), Size(32, 32));
    EXPECT_EQ(b->getRenderer()->getContentSize(), Size(32, 32));
    // Cloned before any size was set by hand, so the copy must still follow its picture and go
    // from 32 x 32 to 100 x 40.
    Button* copy = static_cast<Button*>(b->clone());
    copy->loadTextureNormal("btn_normal.png");
    EXPECT_EQ(copy->getContentSize(), Size(100, 40));

    b->setContentSize(Size(50, 50));
    b->loadTextureNormal("btn_normal.png");
    EXPECT_EQ(b->getContentSize(), Size(50, 50));
    // This copy inherits the fixed size, so loading icon.png must not shrink it to 32 x 32.
    copy = static_cast<Button*>(b->clone());
    copy->loadTextureNormal("icon.png");
    EXPECT_EQ(copy->getContentSize(), Size(50, 50));
}

TEST_F(PictureWidgetTest, ButtonGreyTintReachesPictureAndTitle) {
    Button* b = Button::create("btn_normal.png");
    b->setTitleFontName(uitest::kFont);
    b->setTitleFontSize(20);
    b->setTitleText("Play");
    b->setTitleColor(Color3B(255, 255, 0));
    b->enableTitleOutline(Color4B(10, 20, 30, 255), 4);
    b->setColor(Color3B(120, 120, 120));
    scene->addChild(b);

    Label* title = b->getTitleRenderer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(b->getTitleText(), "Play");
    EXPECT_EQ(title->getOutlineSize(), 4);
    // The tint is kept apart from the text's own colour: yellow stays the text colour, while the
    // displayed colour carries the button's grey.
    EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));
    EXPECT_EQ(title->getDisplayedColor(), Color3B(120, 120, 120));
    uitest::RecordingContext ctx;
    drawScene(ctx);
    ASSERT_FALSE(ctx.quads.empty());
    // The picture is drawn first, so its quad is at index 0 whatever the title adds after it.
    EXPECT_EQ(ctx.quads[0].tint, Color4B(120, 120, 120, 255));
}

TEST_F(PictureWidgetTest, NineSliceKeepsCornersAndStretchesTheRest) {
    ImageView* v = ImageView::create("panel9.png");
    EXPECT_EQ(v->getContentSize(), Size(30, 30));
    v->setContentSize(Size(100, 60));  // ignored while the size follows the picture
    EXPECT_EQ(v->getContentSize(), Size(30, 30));

    v->setScale9Enabled(true);
    v->setCapInsets(Rect(10, 10, 10, 10));
    // The 100 x 60 asked for earlier was remembered and applies now, without a second
    // setContentSize.
    EXPECT_EQ(v->getContentSize(), Size(100, 60));
    scene->addChild(v);
    uitest::RecordingContext ctx;
    drawScene(ctx);
    ASSERT_EQ(ctx.quads.size(), 9u);
    // Quads run row by row from the picture's top; corners keep 10 x 10.
    EXPECT_EQ(ctx.quads[0].sourceRect, Rect(0, 0, 10, 10));
    // Source y counts down from the picture's top, destination y counts up from the widget's
    // bottom, so the top left corner lands at 60 - 10 = 50.
    EXPECT_EQ(ctx.quads[0].destRect, Rect(0, 50, 10, 10));
    EXPECT_EQ(ctx.quads[4].sourceRect, Rect(10, 10, 10, 10));
    // The centre takes what the corners leave: 100 - 10 - 10 = 80 wide and 60 - 10 - 10 = 40 high.
    EXPECT_EQ(ctx.quads[4].destRect, Rect(10, 10, 80, 40));
    EXPECT_EQ(ctx.quads[8].destRect, Rect(90, 0, 10, 10));

    // Smaller than the two corners: the corners shrink alike instead of overlapping.
    v->setContentSize(Size(10, 60));
    // The recorder only appends, so the nine quads of the first drawing must go before the next
    // one is summed.
    ctx = {};
    drawScene(ctx);
    float covered = 0;
    // Adds up the bottom row, where destination y is 0. Two full corners alone would give 10 + 10
    // = 20, so a sum of 10 shows that they shrank.
    for (const auto& q : ctx.quads)
        if (q.destRect.origin.y == 0) covered += q.destRect.size.width;
    EXPECT_FLOAT_EQ(covered, 10);

    // Turning "ignore" back on returns to the picture's own size.
    v->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(v->getContentSize(), Size(30, 30));
    logLines.clear();
    // A failed load also lets go of the old picture: the size drops to zero instead of staying 30
    // x 30.
    EXPECT_FALSE(v->loadTexture("missing.png"));
    EXPECT_EQ(v->getContentSize(), Size::ZERO);
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(PictureWidgetTest, LoadingBarKeepsItsPercentWithinRangeAndDrawsThatShare) {
    LoadingBar* bar = LoadingBar::create("bar.png");
    scene->addChild(bar);
    struct Case {
        float set, kept;
    };
    // NaN has its own row because comparisons with it are false, so a simple clamp can let it
    // through; here it must end up as 0.
    const Case cases[] = {{-5, 0}, {0, 0}, {37.5f, 37.5f}, {66.67f, 66.67f}, {100, 100}, {150, 100},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        bar->setPercent(c.set);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.kept);
        uitest::RecordingContext ctx;
        drawScene(ctx);
        // At 0 no quad is sent at all, not even one of zero width, and the continue keeps quads[0]
        // from being read on an empty list.
        if (c.kept == 0) {
            EXPECT_TRUE(ctx.quads.empty());
            continue;
        }
        ASSERT_EQ(ctx.quads.size(), 1u);
        // The picture is 200 wide, so 37.5 percent draws 200 * 37.5 / 100 = 75.
        EXPECT_FLOAT_EQ(ctx.quads[0].destRect.size.width, 200 * c.kept / 100);
        EXPECT_FLOAT_EQ(ctx.quads[0].destRect.origin.x, 0);
    }

    // Growing from the right keeps the right end of the picture.
    bar->setDirection(LoadingBar::Direction::Right);
    bar->setPercent(25);
    uitest::RecordingContext ctx;
    drawScene(ctx);
    ASSERT_EQ(ctx.quads.size(), 1u);
    // 25 percent of 200 is 50, so the strip starts at 200 - 50 = 150. Source and destination
    // match, which means the picture is uncovered rather than squeezed.
    EXPECT_EQ(ctx.quads[0].destRect, Rect(150, 0, 50, 20));
    EXPECT_EQ(ctx.quads[0].sourceRect, Rect(150, 0, 50, 20));
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
}

TEST_F(PictureWidgetTest, AtlasTextIsAsWideAsItsDigits) {
    TextAtlas* atlas = TextAtlas::create("125", "digits.png", 16, 24, "0");
    ASSERT_NE(atlas, nullptr);
    // Width is digits times cell width: 3 * 16 = 48 here, and 5 * 16 = 80 after the longer string
    // is set.
    EXPECT_EQ(atlas->getContentSize(), Size(48, 24));
    atlas->setString("31250");
    EXPECT_EQ(atlas->getString(), "31250");
    EXPECT_EQ(atlas->getContentSize(), Size(80, 24));

    Widget* copy = atlas->clone();
    EXPECT_EQ(static_cast<TextAtlas*>(copy)->getString(), "31250");
    EXPECT_EQ(copy->getContentSize(), Size(80, 24));
}

TEST_F(PictureWidgetTest, PanelDrawsItsBackgroundAndClipsOnlyWhenAsked) {
    for (bool clipping : {false, true}) {
        SCOPED_TRACE(clipping);
        SetUp();
        Layout* panel = Layout::create();
        panel->setContentSize(Size(200, 200));
        panel->setBackGroundColor(Color3B(200, 100, 50));
        panel->setBackGroundColorOpacity(128);
        panel->setColor(Color3B(128, 128, 128));
        panel->setClippingEnabled(clipping);
        scene->addChild(panel);
        Button* b = Button::create("btn_normal.png");
        // Around its middle the button spans x 160 to 260 and the panel ends at 200, so the taps
        // at 240 and 180 fall on either side of the clip edge.
        b->setPosition(210, 100);  // half of it sticks out on the right
        panel->addChild(b);
        int clicks = 0;
        b->addClickEventListener([&](Widget*) { ++clicks; });

        tap({240, 100});  // on the part outside the panel
        // Clipping cuts off touches as well as drawing. The counter runs on, so the second tap
        // must add one in both modes.
        EXPECT_EQ(clicks, clipping ? 0 : 1);
        tap({180, 100});  // on the part inside
        EXPECT_EQ(clicks, clipping ? 1 : 2);

        uitest::RecordingContext ctx;
        drawScene(ctx);
        ASSERT_FALSE(ctx.rects.empty());
        const Color4B background = clipping ? ctx.rects[1] : ctx.rects[0];  // after the stencil's own rect
        // Fill and tint multiply per channel: 200 * 128 / 255 is about 100, and likewise 100 gives
        // 50 and 50 gives 25. The opacity arrives as alpha and does not darken the colours.
        EXPECT_EQ(background, Color4B(100, 50, 25, 128));
        EXPECT_EQ(ctx.kinds.front(), clipping ? "stencil" : "rect");
        TearDown();
    }
}

}  // namespace
