// The feedback box.
#include "dialogs/OpinionView.h"

#include "data/LocalLanguage.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "ui/FieldEditBox.h"
#include "ui/PopViewManage.h"

namespace {
// Swaps the layout's text field for an entry box when the layout has loaded, then accepts the text
// with a thank-you message. Both the close and the no button leave without one.
const zen::Color3B kTextColour(109, 47, 0);
}

OpinionView::OpinionView() {
    registerCtrl("Button_Close", &closeButton_);
    registerCtrl("Button_yes", &yesButton_);
    registerCtrl("Button_no", &noButton_);
    registerCtrl("TextField", &textField_);
}

void OpinionView::onUILoaded() {
    yesButton_->addClickEventListener([this](zen::Widget*) { onConfirmTapped(); });
    closeButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
    noButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
    placeEditBox();
}

void OpinionView::onEnter() {
    BaseView::onEnter();
    adaptive();
}

void OpinionView::placeEditBox() {
    editBox_ = FieldEditBox::replace(
        rootNode, textField_,
        {kBoxFrame, kFontSize, kTextColour, kMaxLength, textField_->getAnchorPoint()});
    editBox_->setPlaceHolder(kPlaceholder);
    editBox_->setStartText(LocalLanguage::get(kStartText));
}

void OpinionView::onConfirmTapped() {
    if (editBox_->getText().empty()) return;
    closeView(yesButton_);
    PopViewManage::getInstance()->pushTipOnscene(LocalLanguage::get(kThanksToast));
}
