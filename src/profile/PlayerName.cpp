// The player-name editor.
#include "profile/PlayerName.h"

#include <algorithm>

#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "ui/FieldEditBox.h"
#include "ui/PopViewManage.h"

namespace {

// Lets the player edit a name in a box and writes it to the settings store on confirm. The
// constructor registers the controls, onUILoaded() wires the buttons and swaps the layout's field
// for the box, and both buttons then work on that box. Until c_yes() runs, edits and random names
// live in the box alone.
bool isBlank(const std::string& text) {
    // all_of is true for an empty range, so an empty name counts as blank too.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

PlayerName::PlayerName() {
    registerCtrl("Button_2", &randomButton_);
    registerCtrl("Button_1", &confirmButton_);
    registerCtrl("TextField", &textField_);
}

PlayerName::~PlayerName() {
    // The box keeps a plain pointer to its delegate; it may outlive the view if someone holds it.
    if (editBox_) editBox_->setDelegate(nullptr);
}

void PlayerName::onUILoaded() {
    if (randomButton_) randomButton_->addClickEventListener([this](zen::Widget*) { reFlush(); });
    if (confirmButton_) confirmButton_->addClickEventListener([this](zen::Widget*) { c_yes(); });
    placeEditBox();
}

void PlayerName::onEnter() {
    BaseView::onEnter();
    adaptive();
}

void PlayerName::placeEditBox() {
    if (!textField_) {
        zen::logError("profile", "PlayerName.csb has no TextField; the name cannot be edited");
        return;
    }
    editBox_ = FieldEditBox::replace(
        rootNode, textField_,
        {kBoxFrame, kFontSize, kTextColour, kMaxLength, zen::Vec2::ANCHOR_MIDDLE_LEFT});
    editBox_->setPlaceHolder(LocalLanguage::get(kPlaceholderKey));
    editBox_->setText(MYGAMESAPCE::getPlayerName());
    // Pairs with the destructor, which takes this pointer back out of the box.
    editBox_->setDelegate(this);
}

void PlayerName::reFlush() {
    // Nothing is stored here, so closing without confirming keeps the old name.
    if (editBox_) editBox_->setText(MYGAMESAPCE::getRandomName());
}

void PlayerName::c_yes() {
    if (!editBox_) return;
    const std::string name = editBox_->getText();
    // A blank name would show as nothing on the home screen.
    if (isBlank(name)) return;
    // The name is stored before the event goes out, so a listener that reads the store on this
    // event gets the new one.
    MYGAMESAPCE::setPlayerName(name);
    zen::Director::getInstance()->getEventDispatcher().dispatchCustomEvent(
        PopViewManage::kEventUpdateName);
    closeView(confirmButton_);
}

void PlayerName::editBoxReturn(zen::EditBox*) {}
