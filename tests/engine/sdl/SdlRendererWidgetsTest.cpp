// The renderer on the composite node types: radial progress, loading bars, nine-slice pictures,
// motion streaks and rich text, checked by their pixels.
#include "DesktopTestSupport.h"

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/MotionStreak.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/RichElement.h"
#include "engine/ui/RichText.h"

using namespace zen;
using namespace desktoptest;

namespace {

// Design units scale by 0.625 to pixels and the cast truncates: px(150) is 93.75, so column 93.
int px(float designX) { return int(designX * 0.625f); }
// Design y grows upwards and pixel rows grow downwards, hence the subtraction: y 1280 lands on row
// 0, and py(300) is 612.5, so row 612.
int py(float designY) { return int(800 - designY * 0.625f); }

// Which of red, green, blue dominates a pixel ('k' for dark, '?' for mixed).
char hue(uint32_t rgb) {
    const int r = int(rgb >> 16) & 0xff, g = int(rgb >> 8) & 0xff, b = int(rgb) & 0xff;
    // The limits are strict and leave a gap, so a blended edge pixel comes out as '?' and fails a
    // check for a colour or for dark instead of being rounded to the nearest one.
    if (r < 40 && g < 40 && b < 40) return 'k';
    if (r > 200 && g < 60 && b < 60) return 'r';
    if (g > 200 && r < 60 && b < 60) return 'g';
    if (b > 200 && r < 60 && g < 60) return 'b';
    return '?';
}

}  // namespace

// Adds nothing to the base; it gives TEST_P a suite name of its own to be instantiated under at
// the end.
class SdlRendererWidgetsTest : public DesktopTest {};

TEST_P(SdlRendererWidgetsTest, ProgressBarsAndNineSlicePictures) {
    SceneDelegate delegate([](Scene* s) {
        s->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), -1);

        // A quarter of a clockwise pie from twelve o'clock: the top-right quadrant only.
        ProgressTimer* ring = ProgressTimer::create(Sprite::create(fixture("green64.png")));
        ring->setType(ProgressTimer::Type::Radial);
        ring->setMidpoint(Vec2(0.5f, 0.5f));
        ring->setPercentage(25);
        ring->setPosition(150, 300);
        ring->setScale(3);
        s->addChild(ring);

        // A bar timer half grown upwards from the bottom edge.
        ProgressTimer* rising = ProgressTimer::create(Sprite::create(fixture("green64.png")));
        rising->setType(ProgressTimer::Type::Bar);
        // The midpoint is the corner growth starts from, and the change rate says which axis
        // follows the percentage: (0, 1) keeps the full width and varies only the height.
        rising->setMidpoint(Vec2(0, 0));
        rising->setBarChangeRate(Vec2(0, 1));
        rising->setPercentage(50);
        rising->setPosition(150, 1000);
        rising->setScale(3);
        s->addChild(rising);

        // Half a bar growing from the left.
        LoadingBar* bar = LoadingBar::create(fixture("green64.png"));
        bar->setDirection(LoadingBar::Direction::Left);
        bar->setPercent(50);
        bar->setPosition(Vec2(500, 300));
        bar->setScale(4, 1);
        s->addChild(bar);

        // A 48-pixel frame (16-pixel red border, blue middle) stretched to 300 × 150 units.
        ImageView* panel = ImageView::create(fixture("frame48.png"));
        panel->setScale9Enabled(true);
        // The rectangle is the middle cell, origin then size, not four margins: 16 + 16 + 16 makes
        // up the 48 pixels, leaving a 16-pixel border on every side.
        panel->setCapInsets(Rect(16, 16, 16, 16));
        panel->setContentSize(Size(300, 150));
        panel->setPosition(Vec2(360, 800));
        s->addChild(panel);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    app.frame();
    const Pixels p = drawAndRead(app);

    // One sample per quadrant, 50 units from the centre on both axes. Adding to y moves up the
    // screen, so (200, 350) is the top-right one.
    EXPECT_EQ(hue(p.rgb(px(150 + 50), py(300 + 50))), 'g') << "top-right quadrant filled";
    EXPECT_EQ(hue(p.rgb(px(150 - 50), py(300 + 50))), 'k');
    EXPECT_EQ(hue(p.rgb(px(150 - 50), py(300 - 50))), 'k');
    EXPECT_EQ(hue(p.rgb(px(150 + 50), py(300 - 50))), 'k');

    EXPECT_EQ(hue(p.rgb(px(150), py(1000 - 50))), 'g') << "the lower half of the bar timer";
    EXPECT_EQ(hue(p.rgb(px(150), py(1000 + 50))), 'k');

    EXPECT_EQ(hue(p.rgb(px(500 - 64), py(300))), 'g') << "left half of the bar drawn";
    EXPECT_EQ(hue(p.rgb(px(500 + 64), py(300))), 'k');

    // Panel spans x 210..510, y 725..875; the border keeps its 16 units when stretched.
    EXPECT_EQ(hue(p.rgb(px(360), py(800))), 'b');
    // The left border covers x 210..226, so 216 is inside it. Scaled along with the picture it
    // would be 16 × 300 / 48 = 100 units wide and reach x 310, and the sample at 240 would then be
    // red.
    EXPECT_EQ(hue(p.rgb(px(216), py(800))), 'r') << "left border";
    EXPECT_EQ(hue(p.rgb(px(240), py(800))), 'b') << "the border is not stretched";
    EXPECT_EQ(hue(p.rgb(px(360), py(869))), 'r') << "top border";
    EXPECT_EQ(hue(p.rgb(px(214), py(729))), 'r') << "corner";
    EXPECT_EQ(hue(p.rgb(px(200), py(800))), 'k') << "nothing outside the panel";
}

TEST_P(SdlRendererWidgetsTest, MotionStreaksAndRichText) {
    // Kept outside the lambda because the loop below moves the node after the scene has been
    // built.
    MotionStreak* streak = nullptr;
    SceneDelegate delegate([&](Scene* s) {
        s->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), -1);
        streak = MotionStreak::create(2.0f, 5, 30, Color3B(0, 255, 0), "");
        streak->setPosition(100, 1000);
        s->addChild(streak);

        RichText* rich = RichText::create();
        rich->ignoreContentAdaptWithSize(false);
        // With adaptation to the content switched off above, the 600 units stand as the width the
        // elements are laid out in.
        rich->setContentSize(Size(600, 0));
        rich->pushBackElement(RichElement::createText(
            1, Color3B(255, 255, 255), 255, "WWW ", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 60));
        rich->pushBackElement(RichElement::createImage(2, Color3B::WHITE, 255, fixture("green64.png")));
        // Makes the position the lower left corner, so the content runs right and up from (60,
        // 400), inside the box scanned below.
        rich->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        rich->setPosition(Vec2(60, 400));
        rich->setName("rich");
        s->addChild(rich);
    });
    DesktopApp app(options());
    ASSERT_TRUE(app.start(delegate));
    // Sweep the streak's head to the right, a frame per step.
    for (int x = 100; x <= 600; x += 20) {
        streak->setPosition(float(x), 1000);
        app.frame();
    }
    const Pixels p = drawAndRead(app);

    int trail = 0;
    // Nine samples, x 150 to 550, each adding 1 when green; the check below lets one of them miss.
    for (int x = 150; x <= 550; x += 50) trail += hue(p.rgb(px(float(x)), py(1000))) == 'g';
    EXPECT_GE(trail, 8) << "the ribbon follows the path it was moved along";
    EXPECT_EQ(hue(p.rgb(px(350), py(1060))), 'k') << "and is only as wide as its stroke";

    int white = 0, green = 0;
    // The higher design y comes first because py flips the axis: rows run from py(560) = 450 up
    // to, but not including, py(390) = 556.
    for (int y = py(560); y < py(390); ++y)
        for (int x = px(50); x < px(700); ++x) {
            const uint32_t c = p.rgb(x, y);
            // Compared as one packed number, so the red byte weighs most; the picture's green has
            // almost no red, stays far below the limit and is not counted as glyph.
            white += (c & 0xffffff) > 0xe0e0e0;
            green += hue(c) == 'g';
        }
    EXPECT_GT(white, 100) << "rich text glyphs";
    EXPECT_GT(green, 500) << "rich text picture";
}

// Runs every test of the suite twice, once per flag value, with modeName supplying the name
// suffix.
INSTANTIATE_TEST_SUITE_P(Modes, SdlRendererWidgetsTest, ::testing::Values(false, true), modeName);
