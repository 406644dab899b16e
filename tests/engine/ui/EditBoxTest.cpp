// Edit boxes: text entry through TextInput, limits in characters, focus and the delegate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiTestSupport.h"
#include "engine/nodes/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Utf8.h"

using namespace zen;

namespace {

struct RecordingDelegate : EditBoxDelegate {
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.push_back("began"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxEditingDidEnd(EditBox*) override { calls.push_back("ended"); }
    void editBoxReturn(EditBox*) override { calls.push_back("return"); }
};

class EditBoxTest : public uitest::UiTest {
protected:
    void TearDown() override {
        TextInput::shared().attach(nullptr);
        uitest::UiTest::TearDown();
    }
    // A 300 x 60 box whose left-middle point sits at (100, 500): it covers x 100..400, y 470..530.
    EditBox* makeBox(int maxLength) {
        EditBox* box = EditBox::create(Size(300, 60), "panel9.png");
        box->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
        box->setPosition(100, 500);
        box->setFont(uitest::kFont, 32);
        box->setPlaceholderFont(uitest::kFont, 32);
        box->setMaxLength(maxLength);
        box->setDelegate(&delegate);
        scene->addChild(box);
        return box;
    }
    static TextInput& input() { return TextInput::shared(); }

    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Limit 3 characters; each row types into an empty box.
    const Case cases[] = {
        {"abcdef", "abc"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9"},              // éééé
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97\xE5\x85\xB8", "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"},  // 中文字典
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82\xF0\x9F\x98\x83",
         "\xF0\x9F\x98\x80\xF0\x9F\x98\x81\xF0\x9F\x98\x82"},  // four emoji
        {"a\xC3\xA9\xF0\x9F\x98\x80z", "a\xC3\xA9\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EditBox* box = makeBox(3);
        box->openKeyboard();
        input().insertText(c.typed);
        EXPECT_EQ(box->getText(), c.kept);
        EXPECT_EQ(Utf8::length(box->getText()), 3u);
        input().insertText("x");  // full: refused
        EXPECT_EQ(box->getText(), c.kept);
        box->removeFromParent();
    }
}

TEST_F(EditBoxTest, BackspaceRemovesOneWholeCharacter) {
    EditBox* box = makeBox(10);
    box->openKeyboard();
    input().insertText("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");  // a é 中 😀
    const char* after[] = {"a\xC3\xA9\xE4\xB8\xAD", "a\xC3\xA9", "a", "", ""};
    for (const char* expected : after) {
        input().backspace();
        EXPECT_EQ(box->getText(), expected);
        EXPECT_TRUE(Utf8::isValid(box->getText()));
    }
    // Freed room can be typed into again, one character at a time, typed one at a time.
    for (int i = 0; i < 12; ++i) input().insertText("\xE4\xB8\xAD");
    EXPECT_EQ(Utf8::length(box->getText()), 10u);
}

// A skin tone typed after its emoji in a full box still joins it; backspace takes both.
TEST_F(EditBoxTest, AnEmojiMadeOfSeveralCodePointsIsOneCharacter) {
    EditBox* box = makeBox(3);
    box->openKeyboard();
    for (const char* key : {"a", "b", "\xF0\x9F\x91\x8D", "\xF0\x9F\x8F\xBD", "c"}) input().insertText(key);
    EXPECT_EQ(box->getText(), "ab\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    input().backspace();
    EXPECT_EQ(box->getText(), "ab");

    // Endless joiners or stacked accents do not make a long paste one character.
    box->setText("");
    std::string joined = "a", stacked = "e";
    for (int i = 0; i < 1000; ++i) joined += "\xE2\x80\x8D" "a", stacked += "\xCC\x81";
    for (const std::string& paste : {joined, stacked}) {
        box->setText("");
        input().insertText(paste);
        EXPECT_LE(Utf8::length(box->getText()), 3u * 16u);
        EXPECT_EQ(Utf8::characterCount(box->getText()), 3u);
    }
}

TEST_F(EditBoxTest, TapTakesTheFocusAndTheDelegateHearsEverything) {
    EditBox* box = makeBox(10);
    input().insertText("lost");  // nobody has the focus yet
    EXPECT_EQ(box->getText(), "");
    EXPECT_TRUE(box->isShowingPlaceholder());

    tap({250, 500});
    EXPECT_TRUE(box->isEditing());
    input().insertText("Ann");
    input().backspace();
    input().pressReturn();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "changed:Ann", "changed:An", "ended", "return"}));
    EXPECT_EQ(box->getTextLabel()->getString(), "An");

    // A tap elsewhere ends the editing too; a second box takes the focus from the first.
    delegate.calls.clear();
    tap({250, 500});
    tap({50, 50});
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "ended"}));
    EditBox* other = makeBox(5);
    other->setPosition(100, 300);
    tap({250, 500});
    tap({250, 300});
    EXPECT_TRUE(other->isEditing());
    EXPECT_FALSE(box->isEditing());

    // A box that leaves the scene lets go of the focus; typing then goes nowhere.
    other->removeFromParent();
    EXPECT_EQ(input().client(), nullptr);
    input().insertText("zzz");
    EXPECT_EQ(box->getText(), "An");
}

TEST_F(EditBoxTest, TextSetByCodeHonoursTheLimitAndTheLookSwitchesWithIt) {
    EditBox* box = makeBox(10);
    box->setPlaceHolder("Enter email");
    box->setPlaceholderFontColor(Color3B(109, 47, 0));
    box->setFontColor(Color3B(10, 20, 30));
    EXPECT_EQ(box->getTextLabel()->getString(), "Enter email");
    EXPECT_EQ(box->getTextLabel()->getTextColor(), Color4B(109, 47, 0, 255));

    box->setText("\xE4\xB8\xAD" "ABCDEFGHIJKL");  // 13 characters, cut at 10
    EXPECT_EQ(box->getText(), "\xE4\xB8\xAD" "ABCDEFGHI");
    EXPECT_EQ(box->getTextLabel()->getTextColor(), Color4B(10, 20, 30, 255));
    box->setMaxLength(2);
    EXPECT_EQ(box->getText(), "\xE4\xB8\xAD" "A");
    box->setInputFlag(EditBox::InputFlag::Password);
    EXPECT_EQ(box->getTextLabel()->getString(), "\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(delegate.calls.size(), 0u);  // code changes are not the player's typing
}

// Where the text and the caret stand, in the box's own space.
float textLeft(const EditBox* box) { return box->getTextLabel()->getPositionX(); }
float textRight(const EditBox* box) {
    return textLeft(box) + box->getTextLabel()->getContentSize().width;
}

TEST_F(EditBoxTest, TheTextClearsTheFrameAndTheCaretBlinksAfterItWhileEditing) {
    for (float height : {20.0f, 60.0f, 76.0f}) {
        SCOPED_TRACE(height);
        EditBox* box = makeBox(20);
        box->setContentSize(Size(300, height));
        box->setText("Ann");
        EXPECT_FLOAT_EQ(textLeft(box), std::max(EditBox::kTextPadding, std::round(height / 4)));
        box->removeFromParent();
    }
    EditBox* box = makeBox(20);
    Node* caret = box->getCaret();
    EXPECT_FALSE(caret->isVisible()) << "no caret until the box is typed into";
    box->openKeyboard();
    EXPECT_TRUE(caret->isVisible());
    EXPECT_FLOAT_EQ(caret->getPositionX(), box->textPadding()) << "an empty box: at its start";
    input().insertText("Ann");
    EXPECT_FLOAT_EQ(caret->getPositionX(), textRight(box));
    EXPECT_GT(caret->getContentSize().height, 20);
    // Half a second on, half a second off; each key shows it again at once.
    director()->advance(0.51);
    EXPECT_FALSE(caret->isVisible());
    director()->advance(0.5);
    EXPECT_TRUE(caret->isVisible());
    director()->advance(0.5);
    input().insertText("a");
    EXPECT_TRUE(caret->isVisible());
    box->closeKeyboard();
    director()->advance(1.7);
    EXPECT_FALSE(caret->isVisible());
}

TEST_F(EditBoxTest, ALongTextKeepsItsEndInViewWhileTyping) {
    EditBox* box = makeBox(100);
    box->openKeyboard();
    const float pad = box->textPadding();
    input().insertText("Short");
    EXPECT_FLOAT_EQ(textLeft(box), pad) << "a text that fits starts at the left";
    for (int i = 0; i < 6; ++i) input().insertText("more words ");
    ASSERT_GT(box->getTextLabel()->getContentSize().width, 300);
    EXPECT_LT(textLeft(box), pad);
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX() + EditBox::kCaretWidth, 300 - pad);
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), textRight(box));
    input().backspace();
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX() + EditBox::kCaretWidth, 300 - pad);
    // Done typing, the text shows from its start again.
    box->closeKeyboard();
    EXPECT_FLOAT_EQ(textLeft(box), pad);
}

TEST_F(EditBoxTest, AStartTextIsTypedOverByTheFirstKey) {
    EditBox* box = makeBox(100);
    box->setStartText("Enter...");
    EXPECT_EQ(box->getText(), "Enter...") << "until then it is the box's text";
    EXPECT_FALSE(box->getSelection()->isVisible());
    box->openKeyboard();
    EXPECT_TRUE(box->getSelection()->isVisible()) << "shown as selected while editing";
    EXPECT_FLOAT_EQ(box->getSelection()->getContentSize().width,
                    box->getTextLabel()->getContentSize().width);
    input().insertText("G");
    input().insertText("ood");
    EXPECT_EQ(box->getText(), "Good");
    EXPECT_FALSE(box->getSelection()->isVisible());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"began", "changed:G", "changed:Good"}));

    // A delete takes the whole start text; a refused key leaves it; text set later is plain.
    box->setStartText("Enter...");
    input().backspace();
    EXPECT_EQ(box->getText(), "");
    box->setStartText("12");
    box->setInputMode(EditBox::InputMode::Numeric);
    input().insertText("x");
    EXPECT_EQ(box->getText(), "12");
    EXPECT_TRUE(box->isStartTextPending());
    box->setText("34");
    input().insertText("5");
    EXPECT_EQ(box->getText(), "345");
}

TEST_F(EditBoxTest, InputModesAndControlCharactersFilterTypedText) {
    EditBox* box = makeBox(0);
    box->openKeyboard();
    input().insertText("a\tb\nc\x7f");  // control characters never enter a one-line box
    EXPECT_EQ(box->getText(), "abc");
    input().insertText("\xFF!");  // malformed bytes become a replacement character
    EXPECT_EQ(box->getText(), "abc\xEF\xBF\xBD!");

    box->setText("");
    box->setInputMode(EditBox::InputMode::Decimal);
    input().insertText("1a2.5.7");
    EXPECT_EQ(box->getText(), "12.57");
    box->setText("");
    box->setInputMode(EditBox::InputMode::Numeric);
    input().insertText("-42x");
    EXPECT_EQ(box->getText(), "42");
}

}  // namespace
