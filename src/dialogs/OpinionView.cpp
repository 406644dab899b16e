// The feedback box.
#include "dialogs/OpinionView.h"

#include "data/ResourcePath.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "ui/PopViewManage.h"

namespace {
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
    textField_->setVisible(false);
    editBox_ = zen::EditBox::create(textField_->getContentSize(), kBoxFrame);
    editBox_->setAnchorPoint(textField_->getAnchorPoint());
    // The field should stand on the root; if a layout nests it, its place is carried over.
    zen::Node* parent = textField_->getParent();
    editBox_->setPosition(
        parent == rootNode
            ? textField_->getPosition()
            : rootNode->convertToNodeSpace(parent->convertToWorldSpace(textField_->getPosition())));
    const std::string font = ResourcePath::makeFontPath(ResourcePath::kGameFont);
    editBox_->setFont(font, kFontSize);
    editBox_->setPlaceholderFont(font, kFontSize);
    editBox_->setFontColor(kTextColour);
    editBox_->setMaxLength(kMaxLength);
    editBox_->setPlaceHolder(kPlaceholder);
    editBox_->setText(kStartText);
    rootNode->addChild(editBox_, textField_->getLocalZOrder());
}

void OpinionView::onConfirmTapped() {
    if (editBox_->getText().empty()) return;
    closeView(yesButton_);
    PopViewManage::getInstance()->pushTipOnscene(kThanksToast);
}
