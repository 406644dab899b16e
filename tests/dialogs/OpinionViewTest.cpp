// The feedback box: the entry box in the text field's place, confirming, closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTestEnv.h"
#include "dialogs/OpinionView.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"

namespace {

// Drives the feedback dialog as a player would: a test opens a fresh view on the stack, taps
// controls by node name or position, lets a moment pass and then reads the stack, the toasts and
// the sounds. Opening waits out the pop-in first, so the controls are in place before a tap.
class OpinionViewTest : public DialogTest {};

TEST_F(OpinionViewTest, TheEntryBoxTakesTheTextFieldsPlace) {
    OpinionView* view = open(OpinionView::create());
    auto* field = dynamic_cast<zen::TextFieldPlaceholder*>(view->getNodeByName("TextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isVisible());
    zen::EditBox* box = view->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), view->getRootNode());
    EXPECT_EQ(box->getPosition(), field->getPosition());
    EXPECT_EQ(box->getContentSize(), field->getContentSize());
    EXPECT_EQ(box->getAnchorPoint(), field->getAnchorPoint());
    EXPECT_EQ(box->getText(), "Enter...");
    EXPECT_FALSE(box->isShowingPlaceholder());
    EXPECT_EQ(box->getPlaceHolder(), " ");
    EXPECT_EQ(box->getMaxLength(), 100);
    EXPECT_EQ(box->getFontColor(), zen::Color4B(109, 47, 0, 255));
    EXPECT_EQ(box->getTextLabel()->getString(), "Enter...");

    // Twenty characters over the limit of 100: setting text from code has to cut it as well.
    box->setText(std::string(120, 'a'));
    EXPECT_EQ(box->getText().size(), 100u);
    // The player reaches it: a tap on it gives it the typing focus.
    EXPECT_FALSE(tap("TextField"));  // the placeholder itself is hidden
    tapAt(zen::testing::worldCentre(box));
    EXPECT_TRUE(box->isEditing());
}

TEST_F(OpinionViewTest, ConfirmThanksAndClosesUnlessTheBoxIsEmpty) {
    OpinionView* view = open(OpinionView::create());
    view->getEditBox()->setText("");
    ASSERT_TRUE(tap("Button_yes"));
    advance(0.1);
    EXPECT_EQ(stack()->getCurViewTypeID(), OpinionView::kViewTypeId);
    EXPECT_TRUE(toasts().empty());

    // The refused confirm left this same view on the stack, so its pointer is still good here.
    view->getEditBox()->setText("More levels please");
    ASSERT_TRUE(tap("Button_yes"));
    advance(0.1);
    EXPECT_EQ(stack()->getCurTag(), 0);
    // Toasts hang on the running scene, not on the view, so this one can be read after the view
    // has closed.
    EXPECT_EQ(toasts(), std::vector<std::string>{OpinionView::kThanksToast});
    ASSERT_FALSE(effectsPlayed().empty());
    EXPECT_TRUE(effectsPlayed().back().ends_with("Audio/swipeOut.mp3")) << effectsPlayed().back();
}

// The box starts with "Enter...": confirmed at once it thanks, and what the player types
// replaces it instead of being added to it.
TEST_F(OpinionViewTest, TypingReplacesTheStartingText) {
    OpinionView* view = open(OpinionView::create());
    zen::EditBox* box = view->getEditBox();
    tapAt(zen::testing::worldCentre(box));
    ASSERT_TRUE(box->isEditing());
    // The shared input takes no target: the text goes to the box being edited, which is why the
    // focus is asserted first.
    zen::TextInput::shared().insertText("More levels");
    EXPECT_EQ(box->getText(), "More levels");
    EXPECT_EQ(box->getTextLabel()->getString(), "More levels");
    ASSERT_TRUE(tap("Button_yes"));
    advance(0.1);
    EXPECT_EQ(toasts(), std::vector<std::string>{OpinionView::kThanksToast});

    // A new view begins with the starting text again, whatever was typed into the one before.
    view = open(OpinionView::create());
    EXPECT_EQ(view->getEditBox()->getText(), OpinionView::kStartText);
    ASSERT_TRUE(tap("Button_yes"));
    advance(0.1);
    EXPECT_EQ(stack()->getCurTag(), 0) << "the starting text counts as written";
}

TEST_F(OpinionViewTest, CancelAndTheCrossCloseWithoutThanks) {
    // Both buttons close the view, so each pass needs a new one.
    for (const char* button : {"Button_no", "Button_Close"}) {
        SCOPED_TRACE(button);
        open(OpinionView::create());
        ASSERT_TRUE(tap(button));
        advance(0.1);
        EXPECT_EQ(stack()->getCurTag(), 0);
        EXPECT_TRUE(toasts().empty());
    }
}

}  // namespace
