// The help page: the rule text and the three items, their placeholders drawn as the gem and
// the amount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestEnv.h"
#include "dialogs/HelpView.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {

// Opens the help page and checks the rule text and the three rich-text items built from the
// language table. describe() flattens an item into one string per element, so order, colours and
// picture sizes can be compared in one go. Some tests use the shipped texts and one loads a small
// table of its own. The page reads its texts while it is being opened, so a table has to be chosen
// before that.
class HelpViewTest : public DialogTest {
protected:
    // One line per element: "text <colour> <text>" or "image <name> <w>x<h>".
    static std::vector<std::string> describe(const zen::RichText* rich) {
        std::vector<std::string> out;
        for (const auto& e : rich->getElements()) {
            if (e->getType() == zen::RichElement::Type::Image) {
                // Sizes are cut to whole numbers, so the expected strings can say 40x40 without
                // decimals.
                out.push_back("image " + e->getImageName() + " " +
                              std::to_string(int(e->getWidth())) + "x" +
                              std::to_string(int(e->getHeight())));
                continue;
            }
            const zen::Color3B& c = e->getColor();
            out.push_back("text " + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                          std::to_string(c.b) + " " + e->getText());
        }
        return out;
    }
    static zen::RichText* richOf(HelpView* view, int item) {
        zen::Node* holder = view->getNodeByName("RichNode_" + std::to_string(item));
        EXPECT_NE(holder, nullptr);
        // Exactly one child is required, so an item that was added twice is reported as a failure
        // and not read from its first copy.
        if (!holder || holder->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<zen::RichText*>(holder->getChildren()[0].get());
    }
    void useTexts(const std::string& csv) {
        // The loaded table is dropped first, so that the new name and language take effect on
        // texts that were already in use.
        LocalLanguage::getInstance()->unload();
        LocalLanguage::getInstance()->setCsvName(csv);
        LocalLanguage::getInstance()->setLocalLanguage(0);
    }
};

TEST_F(HelpViewTest, TheRulesFillAFixedWidthArea) {
    HelpView* view = open(HelpView::create());
    auto* rules = dynamic_cast<zen::Text*>(view->getNodeByName("Text_Help"));
    ASSERT_NE(rules, nullptr);
    // This alone would pass with the text missing, since both sides would then be the bare key.
    // The next check rules that out.
    EXPECT_EQ(rules->getString(), LocalLanguage::get("ruletxt"));
    EXPECT_NE(rules->getString(), "ruletxt");  // the shipped table has it
    EXPECT_FLOAT_EQ(rules->getContentSize().width, HelpView::kRuleWidth);
    EXPECT_FLOAT_EQ(rules->getLineHeight(), HelpView::kRuleLineHeight);
    EXPECT_GT(rules->getLines().size(), 3u);
}

TEST_F(HelpViewTest, PlaceholdersBecomeTheGemAndTheAmountAndTheRestPlainText) {
    // Must come before the page is created, or the items would be built from the shipped texts.
    useTexts(ZINTRA_TEST_DATA_DIR "/dialogs/help-texts.csv");
    HelpView* view = open(HelpView::create());
    const std::string gem = "image resource/mian_ui_icon_conis.png 40x40";
    const std::string amount = "text 255,243,6 X200";
    // Known markers become the gem picture or the yellow amount, wherever they stand in the text.
    // The unknown {p3} stays as written, in an element of its own, so the second item has seven
    // pieces. Spaces around a marker are kept, as in " or ". A text without markers gives a single
    // element.
    const std::vector<std::vector<std::string>> expected = {
        {gem, amount, "text 255,255,255  for a level"},
        {"text 255,255,255 Spin for ", amount, "text 255,255,255  or ", "text 255,255,255 {p3}",
         "text 255,255,255  more ", gem, "text 255,255,255 !"},
        {"text 255,255,255 No pictures here"},
    };
    for (int i = 0; i < HelpView::kItemCount; ++i) {
        SCOPED_TRACE(i);
        zen::RichText* rich = richOf(view, i);
        ASSERT_NE(rich, nullptr);
        EXPECT_EQ(describe(rich), expected[i]);
        EXPECT_EQ(rich->getAnchorPoint(), zen::Vec2::ANCHOR_TOP_LEFT);
        EXPECT_FLOAT_EQ(rich->getContentSize().width, HelpView::kItemWidth);
        for (const auto& e : rich->getElements()) {
            // Font and shadow apply to text only, so the gem is skipped.
            if (e->getType() != zen::RichElement::Type::Text) continue;
            EXPECT_EQ(e->getFontFile(), "fonts/Berlin Sans FB Demi Bold.ttf");
            EXPECT_FLOAT_EQ(e->getFontSize(), 26);
            EXPECT_TRUE(e->hasShadow());
            EXPECT_EQ(e->getShadowColor(), zen::Color4B(0, 0, 0, 255));
            EXPECT_EQ(e->getShadowOffset(), zen::Size(0, -2));
            EXPECT_EQ(e->getShadowBlur(), 2);
        }
    }
}

TEST_F(HelpViewTest, EveryShippedItemShowsTheGemAndTheAmountWithinItsWidth) {
    HelpView* view = open(HelpView::create());
    for (int i = 0; i < HelpView::kItemCount; ++i) {
        SCOPED_TRACE(i);
        zen::RichText* rich = richOf(view, i);
        ASSERT_NE(rich, nullptr);
        const std::vector<std::string> pieces = describe(rich);
        // Exactly one of each: a count of 0 would mean that a shipped text lost its marker, and 2
        // that it repeats it.
        EXPECT_EQ(
            std::count(pieces.begin(), pieces.end(), "image resource/mian_ui_icon_conis.png 40x40"),
            1);
        EXPECT_EQ(std::count(pieces.begin(), pieces.end(), "text 255,243,6 X200"), 1);
        // Checks the lines after wrapping, so one piece too wide to break would show up here.
        for (const auto& line : rich->getLayout().lines)
            EXPECT_LE(line.width, HelpView::kItemWidth);
        // The gem's picture was found: a node draws it.
        EXPECT_EQ(rich->getRenderNodes().size() >= pieces.size(), true);
    }
}

TEST_F(HelpViewTest, FillingAgainReplacesTheItemsAndTheCrossCloses) {
    HelpView* view = open(HelpView::create());
    // Opening the page has already filled the items. A second fill that did not clear them first
    // would leave two children in each holder.
    view->setRichNode();
    for (int i = 0; i < HelpView::kItemCount; ++i)
        EXPECT_EQ(view->getNodeByName("RichNode_" + std::to_string(i))->getChildrenCount(), 1u)
            << i;
    ASSERT_TRUE(tap("Button_Close"));
    // Gives the close time to take effect before the stack is checked for being empty.
    advance(0.1);
    EXPECT_EQ(stack()->getCurTag(), 0);
}

}  // namespace
