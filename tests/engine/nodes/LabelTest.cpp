// TTF and atlas labels: sizes from real font metrics headless, wrapping, outline and rendering.
#include "engine/nodes/Label.h"

#include <algorithm>
#include <string>
#include <vector>

#include "NodeTestSupport.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/resources/FontCache.h"

namespace {

using nodetest::kFont;
using nodetest::NodeTest;

// Checks the size labels report and the pictures they render, with expectations taken from the
// same font's metrics or the atlas cells instead of fixed pixel guesses for the text. The tests
// change a label through its setters and then read its content size, its rendered texture or the
// calls recorded when it is drawn. Content size is in layout units and includes the outline but
// not the shadow, which only enlarges the rendered picture. The render scale is shared by all
// labels, so a test that changes it has to put it back.
TEST_F(NodeTest, LabelSizeComesFromTheFontsMetrics) {
    auto font = zen::FontCache::getInstance()->getFont(kFont, 33);
    auto* label = zen::Label::createWithTTF("Score 1250", kFont, 33);
    ASSERT_TRUE(label);
    EXPECT_FLOAT_EQ(label->getContentSize().width, font->textWidth("Score 1250"));
    EXPECT_FLOAT_EQ(label->getContentSize().height, font->lineHeight());

    // The outline grows every side by its width.
    label->enableOutline(zen::Color4B(112, 65, 128, 255), 2);
    EXPECT_FLOAT_EQ(label->getContentSize().width, font->textWidth("Score 1250") + 4);
    EXPECT_FLOAT_EQ(label->getContentSize().height, font->lineHeight() + 4);

    // The outline is still on, yet empty text must give zero size and not a leftover of 4 by 4.
    label->setString("");
    EXPECT_EQ(label->getContentSize(), zen::Size(0, 0));
}

TEST_F(NodeTest, LabelWrapsAtItsMaximumLineWidth) {
    const std::string text = "You have no more moves left in this level";
    auto* label = zen::Label::createWithTTF(text, kFont, 33);
    // Measured before the limit is set, so the assertion below can prove that this text really
    // needs wrapping with the font in use.
    float oneLine = label->getContentSize().width;
    label->setMaxLineWidth(400);
    label->setAlignment(zen::TextHAlignment::Center);
    ASSERT_GT(oneLine, 400);
    EXPECT_GE(label->getLines().size(), 2u);
    EXPECT_LE(label->getContentSize().width, 400);
    EXPECT_FLOAT_EQ(label->getContentSize().height, label->getLines().size() * label->getLineHeight());

    // Fixed dimensions win over the measured size.
    label->setDimensions(500, 300);
    EXPECT_EQ(label->getContentSize(), zen::Size(500, 300));
}

// Shrinking keeps a text on its lines and makes it smaller until it fits its box; text that
// fits, and a label without a box, keep the size asked for.
TEST_F(NodeTest, AShrinkingLabelFitsItsBoxInsteadOfOverflowingIt) {
    struct Case {
        const char* text;
        float width, height;  // the box; 0 = none in that direction
        bool shrinks;
    };
    const std::vector<Case> cases = {
        {"WWWWWWWWWW", 160, 0, true},          // a long name in a name pill
        {"Ann", 160, 0, false},                // a short one stays as it is
        {"Tap a star.", 420, 0, false},
        {"Tap a star to change its color and then pick the colour it takes", 420, 0, true},
        {"two\nlines", 400, 40, true},          // two lines into the height of one
        {"WWWWWWWWWW", 0, 0, false},           // no box: nothing to fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = zen::Label::createWithTTF(c.text, kFont, 32);
        label->enableOutline(zen::Color4B::BLACK, 3);
        label->setDimensions(c.width, c.height);
        label->setOverflow(zen::LabelOverflow::Shrink);
        EXPECT_FLOAT_EQ(label->getFontSize(), 32) << "the size asked for is kept";
        if (c.shrinks) {
            EXPECT_LT(label->getRenderedFontSize(), 32);
        } else {
            EXPECT_FLOAT_EQ(label->getRenderedFontSize(), 32);
        }
        // Measured at the size drawn: the widest line and all the lines fit the box.
        auto font =
            zen::FontCache::getInstance()->getFont(kFont, int(label->getRenderedFontSize()));
        float widest = 0;
        for (const std::string& line : label->getLines())
            widest = std::max(widest, font->textWidth(line));
        const bool twoLines = std::string(c.text).find('\n') != std::string::npos;
        EXPECT_EQ(label->getLines().size(), twoLines ? 2u : 1u);
        if (c.width > 0) {
            EXPECT_LE(widest + 6, c.width);
        }
        if (c.height > 0) {
            EXPECT_LE(label->getLines().size() * label->getLineHeight() + 6, c.height);
        }
        // A shrunk text is not made needlessly small: one point more would not fit.
        if (c.shrinks && c.height == 0) {
            auto larger = zen::FontCache::getInstance()->getFont(
                kFont, int(label->getRenderedFontSize()) + 1);
            float wider = 0;
            for (const std::string& line : label->getLines())
                wider = std::max(wider, larger->textWidth(line));
            EXPECT_GT(wider + 6, c.width);
        }
    }
}

// Text far too long for any box stops shrinking at a size that can still be drawn.
TEST_F(NodeTest, ShrinkingStopsAtASmallestSize) {
    auto* label = zen::Label::createWithTTF(std::string(2000, 'W'), kFont, 32);
    label->setDimensions(100, 0);
    label->setOverflow(zen::LabelOverflow::Shrink);
    EXPECT_GE(label->getRenderedFontSize(), 6);
    EXPECT_LE(label->getRenderedFontSize(), 8);
    EXPECT_NE(label->renderedTexture(), nullptr);
    label->setOverflow(zen::LabelOverflow::None);
    EXPECT_FLOAT_EQ(label->getRenderedFontSize(), 32);
    EXPECT_GT(label->getLines().size(), 1u) << "without shrinking it wraps again";
}

TEST_F(NodeTest, LabelRendersGlyphsOutlineAndShadowInTheirColours) {
    auto* label = zen::Label::createWithTTF("88", kFont, 60);
    label->setTextColor(zen::Color4B(250, 56, 52, 255));
    label->enableOutline(zen::Color4B::WHITE, 5);
    label->enableShadow(zen::Color4B(0, 0, 0, 255), zen::Size(4, -4));
    const zen::Texture* texture = label->renderedTexture();
    ASSERT_TRUE(texture);
    const zen::Size size = label->getContentSize();
    // The extra 4 is the shadow's offset in each direction; the outline is already part of the
    // content size.
    EXPECT_EQ(texture->pixelsWide(), int(std::ceil(size.width)) + 4);
    EXPECT_EQ(texture->pixelsHigh(), int(std::ceil(size.height)) + 4);
    EXPECT_EQ(label->renderedRect().origin, zen::Vec2(0, -4));  // the shadow hangs below

    bool text = false, outline = false, shadow = false;
    const auto& px = texture->pixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        // Only solid pixels are compared, since those at the edges of glyphs mix colours and would
        // match none exactly.
        if (px[i + 3] != 255) continue;
        text |= px[i] == 250 && px[i + 1] == 56 && px[i + 2] == 52;
        outline |= px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255;
        shadow |= px[i] == 0 && px[i + 1] == 0 && px[i + 2] == 0;
    }
    EXPECT_TRUE(text && outline && shadow);

    // Rendering again after a change reuses the texture with a new version.
    auto version = texture->version();
    label->setString("89");
    EXPECT_EQ(label->renderedTexture(), texture);
    EXPECT_GT(texture->version(), version);

    nodetest::RecordingContext ctx;
    label->setOpacity(100);
    scene->addChild(label);
    drawScene(ctx);
    ASSERT_EQ(ctx.calls.size(), 1u);
    EXPECT_EQ(ctx.calls[0].quad.texture, texture);
    // The node's opacity arrives as the alpha of the quad's tint.
    EXPECT_EQ(ctx.calls[0].quad.tint.a, 100);
}

// The help texts ask for a shadow blurred by 2: it spreads softly and is not cut at the picture's edge.
TEST_F(NodeTest, BlurredShadowSpreadsSoftlyInsideThePicture) {
    struct Look {
        zen::Rect rect;
        int partial = 0;  // pixels neither empty nor solid
        bool edgeClear = true;
    };
    // Renders the same label with a given blur and looks at alpha alone. With the text itself
    // transparent, whatever is counted belongs to the shadow.
    auto shadowOnly = [](int blur) {
        auto* label = zen::Label::createWithTTF("88", kFont, 60);
        label->setTextColor(zen::Color4B(0, 0, 0, 0));  // only the shadow shows
        label->enableShadow(zen::Color4B(0, 0, 0, 255), zen::Size(0, -2), blur);
        const zen::Texture* texture = label->renderedTexture();
        Look look;
        look.rect = label->renderedRect();
        const int w = texture->pixelsWide(), h = texture->pixelsHigh();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Four bytes a pixel, alpha last. The widening to size_t comes before the
                // multiplication, so the index is not computed in int.
                const uint8_t a = texture->pixels()[(size_t(y) * w + x) * 4 + 3];
                look.partial += a > 0 && a < 255;
                if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && a > 0) look.edgeClear = false;
            }
        }
        return look;
    };
    const Look sharp = shadowOnly(0), soft = shadowOnly(2);
    // A blur of 2 adds a margin of 3 on every side: the origin moves by 3 and the size grows by
    // twice that. The margin is what keeps the outermost pixels empty.
    EXPECT_EQ(soft.rect.origin, sharp.rect.origin - zen::Vec2(3, 3));
    EXPECT_EQ(soft.rect.size, sharp.rect.size + zen::Size(6, 6));
    // The sharp shadow can have some partial pixels along its glyph edges too, so the soft one
    // must have clearly more, not just some.
    EXPECT_GT(soft.partial, 3 * sharp.partial);
    EXPECT_TRUE(soft.edgeClear);
}

TEST_F(NodeTest, RenderScaleSharpensThePictureWithoutChangingTheLayout) {
    auto* label = zen::Label::createWithTTF("Zintra", kFont, 30);
    label->enableOutline(zen::Color4B::BLACK, 2);
    const zen::Size size = label->getContentSize();
    // Kept as a number, because a later rendering may reuse the same texture object.
    const int w1 = label->renderedTexture()->pixelsWide();
    zen::Label::setRenderScale(2.0f);
    const zen::Texture* sharp = label->renderedTexture();
    // Put back before any check, so that a failure below cannot leave the scale changed for other
    // tests.
    zen::Label::setRenderScale(1.0f);
    // Widths are whole pixels, so one pixel of difference is allowed: 80.3 rounds up to 81, but
    // 160.6 to 161 and not 162.
    EXPECT_NEAR(sharp->pixelsWide(), 2 * w1, 1);
    EXPECT_EQ(label->getContentSize(), size);
    EXPECT_EQ(label->renderedRect().size, zen::Size(std::ceil(size.width), std::ceil(size.height)));
}

TEST_F(NodeTest, AtlasLabelIsSizedByItsCellsAndDrawsEachDigitsCell) {
    auto* atlas = zen::LabelAtlas::create("305", "digits.png", 12, 16, '0');
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->getContentSize(), zen::Size(36, 16));
    atlas->setString("12345");
    EXPECT_EQ(atlas->getContentSize(), zen::Size(60, 16));

    atlas->setString("3a9");  // 'a' has no cell: drawn empty, still takes its place
    nodetest::RecordingContext ctx;
    atlas->draw(ctx, zen::AffineTransform::identity(), zen::DrawState{});
    ASSERT_EQ(ctx.calls.size(), 2u);
    // A cell's column is the character minus the first one, '0': '3' starts at 3 * 12 = 36 and '9'
    // at 9 * 12 = 108. The second call lands at x 24, the third place, because 'a' keeps its 12
    // units.
    EXPECT_EQ(ctx.calls[0].quad.sourceRect, zen::Rect(36, 0, 12, 16));
    EXPECT_EQ(ctx.calls[1].quad.sourceRect, zen::Rect(108, 0, 12, 16));
    EXPECT_EQ(ctx.calls[1].quad.destRect, zen::Rect(24, 0, 12, 16));

    // Created only now, so the single line expected below can come from nothing but the missing
    // picture.
    nodetest::LogCatcher log;
    EXPECT_EQ(zen::LabelAtlas::create("1", "none.png", 12, 16, '0'), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

}  // namespace
