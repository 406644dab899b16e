// The player-name editor: the box in the field's place, its ten characters, the random name,
// confirming and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/PlayerNames.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/nodes/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Utf8.h"
#include "support/PopupTestEnv.h"
#include "profile/PlayerName.h"

namespace {

// Runs the name editor from opening to closing, with text fed through the shared TextInput and
// buttons tapped by node name. Text lives in the edit box until Button_1 confirms it; only then
// does the stored name change, the update event fire and the popup close. SetUp stores a known
// name first, so each test can tell an untouched name from a confirmed one, and a listener records
// the stored name every time the event arrives. Typed text needs the keyboard opened on a box
// before it, while setText() works without it.
class PlayerNameTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        LocalLanguage::getInstance()->setCsvName("globalString-table.csv");
        LocalLanguage::getInstance()->setLocalLanguage(0);
        MYGAMESAPCE::setPlayerName(kStoredName);
        director()->getEventDispatcher().addCustomEventListener(
            PopViewManage::kEventUpdateName,
            // What the home screen does when it hears the event: read the stored name.
            [this](zen::EventCustom*) { announced.push_back(MYGAMESAPCE::getPlayerName()); },
            root_.get());
    }
    void TearDown() override {
        // The text input is shared by the whole process, so it is detached before the base class
        // tears down the nodes, or it could keep pointing at a box from this test.
        zen::TextInput::shared().attach(nullptr);
        PopupTest::TearDown();
    }

    PlayerName* open() {
        PlayerName* view = PlayerName::create();
        EXPECT_NE(view, nullptr);
        PopViewManage::getInstance()->pushView(view);
        advance(0.5);
        return view;
    }
    // Types one character (code point) at a time, as a keyboard does.
    static void type(const std::vector<std::string>& characters) {
        // Each element is its own insertText() call, so the length limit is applied once per
        // element. A single long element therefore acts as a paste.
        for (const std::string& c : characters) zen::TextInput::shared().insertText(c);
    }
    static std::vector<std::string> repeat(const std::string& c, int n) {
        return std::vector<std::string>(static_cast<size_t>(n), c);
    }
    // Sends the touch straight to a point instead of finding a node by name, so it can also hit
    // places where there is no button. Start and end are the same point, which makes it a tap and
    // not a drag.
    static void tapAt(const zen::Vec2& p) {
        director()->getEventDispatcher().dispatchTouchBegan(0, p);
        director()->getEventDispatcher().dispatchTouchEnded(0, p);
    }

    static constexpr const char* kStoredName = "Aurora";
    std::vector<std::string> announced;
};

TEST_F(PlayerNameTest, TheBoxTakesTheFieldsPlaceAndStartsWithTheStoredName) {
    PlayerName* view = open();
    // The layout's field stays in the tree, only hidden, and still supplies the position and size
    // that the box must match.
    auto* field = dynamic_cast<zen::TextFieldPlaceholder*>(view->getNodeByName("TextField"));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->isVisible());
    zen::EditBox* box = view->getEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getParent(), view->getRootNode());
    EXPECT_EQ(box->getPosition(), field->getPosition());
    EXPECT_EQ(box->getContentSize(), field->getContentSize());
    EXPECT_EQ(box->getAnchorPoint(), zen::Vec2::ANCHOR_MIDDLE_LEFT);
    EXPECT_EQ(box->getText(), kStoredName);
    EXPECT_EQ(box->getPlaceHolder(), "Enter your name");
    EXPECT_EQ(box->getMaxLength(), PlayerName::kMaxLength);
    EXPECT_EQ(box->getDelegate(), view);

    tapAt(zen::testing::worldCentre(box));
    EXPECT_TRUE(box->isEditing()) << "a tap on the box gives it the typing focus";
    zen::TextInput::shared().pressReturn();
    EXPECT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), PlayerName::kViewTypeId)
        << "return does nothing more";
    EXPECT_EQ(box->getText(), kStoredName);
}

// Ten characters fit whatever their script; the eleventh is refused, typed or pasted. An emoji
// counts as one character however many code points make it.
TEST_F(PlayerNameTest, TheBoxHoldsTenCharactersAndRefusesAnEleventh) {
    struct Case {
        const char* what;
        std::string character;
    };
    // The last four characters are built from several code points: the flag and the skin tone from
    // two each, the joined one from three. A limit that counted code points would cut them short
    // of ten.
    const std::vector<Case> cases = {
        {"latin", "a"},       {"accented", "é"},         {"chinese", "星"},
        {"emoji", "🌟"},      {"skin tone", "👍🏽"},       {"emoji style", "❤️"},
        {"joined", "👩‍🚀"},    {"flag", "🇨🇳"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zen::EditBox* box = open()->getEditBox();
        // The box opens with the stored name, which would use up part of the ten: "Aurora" leaves
        // room for four, and from the second round on the name is already ten long.
        box->setText("");
        box->openKeyboard();
        type(repeat(c.character, 10));
        const std::string ten = box->getText();
        // Compares bytes, so a character cut in half would show: ten of the joined emoji are 10 *
        // 11 = 110 bytes, ten of the Chinese one 30.
        EXPECT_EQ(ten.size(), 10 * c.character.size());
        EXPECT_EQ(zen::Utf8::characterCount(ten), 10u);
        type({c.character});
        EXPECT_EQ(box->getText(), ten) << "the eleventh is refused";

        box->setText("");
        // One element holding eleven characters goes in as a single insertion, so here the box has
        // to shorten the text, where above it refused a whole insertion.
        type({ten + c.character});
        EXPECT_EQ(box->getText(), ten) << "a paste is cut at ten characters";

        // Confirming also closes the popup, so the next round opens its own on an empty stack.
        ASSERT_TRUE(tap("Button_1"));
        EXPECT_EQ(MYGAMESAPCE::getPlayerName(), ten) << "ten characters make a name";
        EXPECT_EQ(stackDepth(), 0);
    }
}

// Neither font has emoji: they draw as nothing (no boxes), while a Chinese name draws in full.
TEST_F(PlayerNameTest, AnEmojiInTheNameDrawsAsNothingAndChineseDraws) {
    zen::EditBox* box = open()->getEditBox();
    auto inked = [box] {
        const zen::Texture* picture = box->getTextLabel()->renderedTexture();
        int n = 0;
        // Starts at byte 3 and steps by 4 to read the alpha of each pixel, counting those more
        // than half opaque. A label without a texture counts as 0.
        for (size_t i = 3; picture && i < picture->pixels().size(); i += 4) n += picture->pixels()[i] > 128;
        return n;
    };
    box->setText("🌟👍🏽");
    EXPECT_EQ(box->getTextLabel()->getContentSize().width, 0);
    EXPECT_EQ(inked(), 0);
    box->setText("Ann🌟");
    const float ann = box->getTextLabel()->getContentSize().width;
    box->setText("Ann");
    // The same width with and without the emoji shows that it leaves no gap either.
    EXPECT_FLOAT_EQ(box->getTextLabel()->getContentSize().width, ann);
    box->setText("星星");
    // Two characters must be wider than one font size, which a name drawn with nothing or with
    // only one of them would hardly reach.
    EXPECT_GT(box->getTextLabel()->getContentSize().width, PlayerName::kFontSize);
    EXPECT_GT(inked(), 100);
}

TEST_F(PlayerNameTest, ConfirmStoresTheNameAnnouncesItAndCloses) {
    PlayerName* view = open();
    view->getEditBox()->setText("");
    view->getEditBox()->openKeyboard();
    type({"N", "o", "v", "a"});
    ASSERT_TRUE(tap("Button_1"));
    EXPECT_EQ(MYGAMESAPCE::getPlayerName(), "Nova");
    EXPECT_EQ(announced, std::vector<std::string>{"Nova"}) << "stored before it is announced";
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(effectsPlayed().back(), "Audio/swipeOut.mp3");
}

TEST_F(PlayerNameTest, AnEmptyOrBlankBoxConfirmsNothing) {
    // Covers both an empty text and one of only spaces, which is not empty but is refused as well.
    for (const char* text : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + text + "'");
        PlayerName* view = open();
        view->getEditBox()->setText(text);
        ASSERT_TRUE(tap("Button_1"));
        advance(0.1);
        EXPECT_EQ(PopViewManage::getInstance()->getCurViewTypeID(), PlayerName::kViewTypeId);
        EXPECT_EQ(MYGAMESAPCE::getPlayerName(), kStoredName);
        EXPECT_TRUE(announced.empty());
        // The refused confirm left the popup open, so it is removed here before the next round
        // opens another.
        PopViewManage::getInstance()->clearView();
    }
}

// A random name goes into the box only; it becomes the name when confirmed.
TEST_F(PlayerNameTest, TheRandomButtonPutsAListedNameIntoTheBox) {
    PlayerName* view = open();
    const auto& names = MYGAMESAPCE::getPlayerNames();
    std::vector<std::string> drawn;
    // Only membership in the list is checked, so drawing the same name twice is fine.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(tap("Button_2"));
        drawn.push_back(view->getEditBox()->getText());
        EXPECT_NE(std::find(names.begin(), names.end(), drawn.back()), names.end()) << drawn.back();
    }
    EXPECT_EQ(MYGAMESAPCE::getPlayerName(), kStoredName);
    EXPECT_TRUE(announced.empty());
    ASSERT_TRUE(tap("Button_1"));
    // Of the five draws only the last is still in the box, so that is the one confirmed.
    EXPECT_EQ(MYGAMESAPCE::getPlayerName(), drawn.back());
}

TEST_F(PlayerNameTest, ATapOutsideThePanelClosesItAndATapInsideDoesNot) {
    PlayerName* view = open();
    zen::Node* panel = view->getNodeByName("Image_1");
    ASSERT_NE(panel, nullptr);
    tapAt(zen::testing::worldCentre(panel));
    EXPECT_EQ(stackDepth(), 1);
    // A point near the corner of the screen, away from the panel; closing this way leaves the
    // stored name as it was.
    tapAt(zen::Vec2(10, 10));
    EXPECT_EQ(stackDepth(), 0);
    EXPECT_EQ(MYGAMESAPCE::getPlayerName(), kStoredName);
}

}  // namespace
