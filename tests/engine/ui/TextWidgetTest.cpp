// Text widgets and rich text measured with a real font.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FontCache.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace zen;

namespace {

// Checks that text widgets report sizes that agree with the font they are drawn with, and that
// rich text turns its elements into placed nodes. Expected widths and heights are measured through
// the fixture's font() at run time, then compared with the widget's content size, its labels or
// the computed layout. The size of a Text either follows its label or comes from a text area with
// a fixed width. For RichText the tests read both ends of the path: the lines and runs of the
// layout, and the render nodes made from them.
class TextWidgetTest : public uitest::UiTest {
protected:
    // Measuring with this font instead of writing numbers down keeps the expectations right
    // whatever the font's metrics are.
    std::shared_ptr<Font> font(int size) { return FontCache::getInstance()->getFont(uitest::kFont, size); }
};

TEST_F(TextWidgetTest, AutoSizedTextTakesTheSizeOfItsLabel) {
    Text* t = Text::create("Level 12", uitest::kFont, 30);
    const float width = font(30)->textWidth("Level 12");
    EXPECT_FLOAT_EQ(t->getContentSize().width, width);
    EXPECT_FLOAT_EQ(t->getContentSize().height, font(30)->lineHeight());
    t->setString("Level 123");
    EXPECT_GT(t->getContentSize().width, width);
    t->enableOutline(Color4B(164, 81, 35, 255), 3);  // the outline grows it on every side
    // An outline of 3 adds 3 on the left and 3 on the right, hence + 6; the height grows by the
    // same 6 further down.
    EXPECT_FLOAT_EQ(t->getContentSize().width, font(30)->textWidth("Level 123") + 6);
    t->setTextColor(Color4B::BLACK);
    EXPECT_EQ(t->getLabel()->getTextColor(), Color4B::BLACK);
    t->setContentSize(Size(10, 10));  // ignored while the size follows the text
    EXPECT_FLOAT_EQ(t->getContentSize().height, font(30)->lineHeight() + 6);
}

TEST_F(TextWidgetTest, TextAreaWrapsToItsWidthAndGrowsByTheLineHeight) {
    std::string rules;
    for (int i = 0; i < 12; ++i) rules += "Tap two or more stars of the same colour to pop them. ";
    Text* t = Text::create(rules, uitest::kFont, 26);
    // The width of 480 is fixed while the height of 0 leaves the area free to grow with its lines.
    t->setTextAreaSize(Size(480, 0));
    t->setLineHeight(36);
    const size_t lines = t->getLines().size();
    // Guards against a text too short to wrap, which would let the checks below pass without
    // testing much.
    ASSERT_GT(lines, 3u);
    EXPECT_FLOAT_EQ(t->getContentSize().width, 480);
    EXPECT_FLOAT_EQ(t->getContentSize().height, 36.0f * static_cast<float>(lines));
    for (size_t i = 0; i < lines; ++i) {
        SCOPED_TRACE(i);
        // With a line height set, each wrapped line has its own label, reached by index.
        Label* line = t->getLabel(i);
        ASSERT_NE(line, nullptr);
        EXPECT_LE(line->getContentSize().width, 480);
        // Line i is centred 36 * (i + 0.5) below the top.
        EXPECT_FLOAT_EQ(line->getPositionY(), t->getContentSize().height - 36.0f * (static_cast<float>(i) + 0.5f));
    }

    // Without a line height of its own, one label wraps and the font's spacing is used.
    t->setLineHeight(0);
    EXPECT_FLOAT_EQ(t->getContentSize().height, t->getLabel()->getContentSize().height);
    // Only the spacing changed, not the width, so the breaks must fall in the same places.
    EXPECT_EQ(t->getLines().size(), lines);
}

// An area text told to shrink stays one line inside its width, also after its text changes,
// and its copy shrinks too.
TEST_F(TextWidgetTest, AShrinkingTextAreaKeepsLongTextInsideItsWidth) {
    Text* t = Text::create("Ann", uitest::kFont, 28);
    t->setTextAreaSize(Size(160, 0));
    t->setOverflow(LabelOverflow::Shrink);
    EXPECT_FLOAT_EQ(t->getLabel()->getRenderedFontSize(), 28);
    t->setString("WWWWWWWWWW");
    EXPECT_LT(t->getLabel()->getRenderedFontSize(), 28);
    EXPECT_EQ(t->getLines().size(), 1u);
    EXPECT_FLOAT_EQ(t->getContentSize().width, 160);
    EXPECT_LE(font(int(t->getLabel()->getRenderedFontSize()))->textWidth("WWWWWWWWWW"), 160);
    auto* copy = dynamic_cast<Text*>(t->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getOverflow(), LabelOverflow::Shrink);
    EXPECT_FLOAT_EQ(copy->getLabel()->getRenderedFontSize(), t->getLabel()->getRenderedFontSize());
}

TEST_F(TextWidgetTest, TappableTextCopiesWithItsChildren) {
    Text* t = Text::create("Collect", uitest::kFont, 24);
    t->setName("text_collect");
    t->setTouchEnabled(true);
    Sprite* check = Sprite::create("icon.png");
    check->setName("check");
    t->addChild(check);
    scene->addChild(t);

    Widget* copy = t->clone();
    ASSERT_NE(copy, nullptr);
    auto* text = dynamic_cast<Text*>(copy);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Collect");
    EXPECT_EQ(text->getName(), "text_collect");
    EXPECT_TRUE(text->isTouchEnabled());
    EXPECT_NE(copy->getChildByName("check"), nullptr);
    // Equal counts show that the clone did not end up with both a label of its own and a copied
    // one.
    EXPECT_EQ(copy->getChildrenCount(), t->getChildrenCount());  // its label is not doubled
}

TEST_F(TextWidgetTest, RichTextWrapsWithRealMetricsAroundPictures) {
    RichText* rich = RichText::create();
    // The fixed width is used for wrapping only once the size stops following the content; the
    // height of 0 is then replaced by the layout's height.
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize(Size(395, 0));
    rich->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    auto* piece = RichElement::createText(1, Color3B::WHITE, 255, "Pop the stars and win ", uitest::kFont, 26);
    piece->enableShadow(Color4B::BLACK, Size(0, -2), 2);
    rich->pushBackElement(piece);
    rich->pushBackElement(RichElement::createImage(2, Color3B::WHITE, 255, "icon.png", 40, 40));
    rich->pushBackElement(RichElement::createText(3, Color3B(255, 243, 6), 255, " X200", uitest::kFont, 26));
    rich->pushBackElement(RichElement::createText(4, Color3B::WHITE, 255,
                                                  " coins for every level you clear before the timer runs out.",
                                                  uitest::kFont, 26));
    const auto& layout = rich->getLayout();
    ASSERT_GE(layout.lines.size(), 2u);
    for (const auto& line : layout.lines) EXPECT_LE(line.width, 395);
    EXPECT_FLOAT_EQ(rich->getContentSize().width, 395);
    EXPECT_FLOAT_EQ(rich->getContentSize().height, layout.height);

    // The first line holds the picture at 40 x 40 right after the measured words.
    const auto& first = layout.lines[0].runs;
    ASSERT_GE(first.size(), 2u);
    // Pieces are numbered from 0 in the order they were pushed, so the picture is piece 1 although
    // its element was created with 2.
    EXPECT_EQ(first[1].piece, 1u);
    EXPECT_FLOAT_EQ(first[1].x, font(26)->textWidth("Pop the stars and win "));
    // The taller of picture and text decides the line height; std::max keeps this true for a font
    // whose lines are higher than 40.
    EXPECT_FLOAT_EQ(layout.lines[0].height, std::max(40.0f, font(26)->lineHeight()));

    // Every run is drawn by a node of its own: labels carry the element's colour and shadow.
    ASSERT_FALSE(rich->getRenderNodes().empty());
    auto* firstLabel = dynamic_cast<Label*>(rich->getRenderNodes()[0]);
    // dynamic_cast gives null if the first node is not a label, so this has to hold before the
    // shadow is read.
    ASSERT_NE(firstLabel, nullptr);
    EXPECT_TRUE(firstLabel->isShadowEnabled());
    bool yellow = false;
    for (Node* n : rich->getRenderNodes()) {
        auto* label = dynamic_cast<Label*>(n);
        // The element was pushed as " X200". A label reading "X200" exists only if the leading
        // space was dropped at a line break, so this also checks the wrapping.
        if (label && label->getString() == "X200") yellow = label->getTextColor() == Color4B(255, 243, 6, 255);
    }
    EXPECT_TRUE(yellow);

    // Emptying the text removes what it drew.
    rich->removeAllElements();
    EXPECT_TRUE(rich->getRenderNodes().empty());
    // The render nodes were children of the widget, so they must leave its child list too, not
    // just the list of render nodes.
    EXPECT_EQ(rich->getChildrenCount(), 0u);
}

TEST_F(TextWidgetTest, RichTextPlacesCustomNodesAndSkipsMissingPictures) {
    RichText* rich = RichText::create();  // no width: only "\n" breaks
    Sprite* coin = Sprite::create("icon.png");
    rich->pushBackElement(RichElement::createText(1, Color3B::WHITE, 255, "a\nb", uitest::kFont, 20));
    rich->pushBackElement(RichElement::createCustomNode(2, Color3B::WHITE, 255, coin));
    rich->pushBackElement(RichElement::createImage(3, Color3B::WHITE, 255, "nope.png"));
    // The newline makes two lines; the coin joins "b" on the second, and the missing picture adds
    // no line.
    ASSERT_EQ(rich->getLayout().lines.size(), 2u);
    EXPECT_EQ(coin->getParent(), rich);
    // The bounding box is checked rather than the position, so the result does not depend on the
    // sprite's anchor.
    EXPECT_FLOAT_EQ(coin->getBoundingBox().getMinX(), font(20)->textWidth("b"));
    EXPECT_FLOAT_EQ(coin->getBoundingBox().getMinY(), 0);  // bottom line
    EXPECT_FALSE(logLines.empty());
    // Formatting again re-places the same node rather than losing it.
    rich->setVerticalSpace(4);
    EXPECT_EQ(coin->getParent(), rich);
}

}  // namespace
