// The e-mail popup: the address box, its check, and the exchange request with its answer.
#include "cashout/EmailView.h"

#include <regex>

#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "engine/core/Director.h"
#include "engine/layout/TextFieldPlaceholder.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "platform/MoxuManager.h"
#include "ui/FieldEditBox.h"
#include "ui/PopViewManage.h"

namespace {
const zen::Color3B kTextColour(70, 40, 120);
}

// Null when init() fails. Otherwise the popup is autoreleased, so the caller has to push or retain
// it to keep it.
EmailView* EmailView::create() {
    auto* view = new EmailView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

EmailView::EmailView() {
    registerCtrl("Button_Close", &closeButton_);
    registerCtrl("Button_accept", &acceptButton_);
    registerCtrl("TextField", &textField_);
}

void EmailView::onUILoaded() {
    if (acceptButton_) acceptButton_->addClickEventListener([this](zen::Widget*) { c_yes(); });
    if (closeButton_)
        closeButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
    placeEditBox();
}

void EmailView::onEnter() {
    BaseView::onEnter();
    adaptive();
    busy_ = false;
    // Placed after adaptive(), because the position is worked out from the root's current position
    // and scale.
    placeSpinner();
    spinner_->setVisible(false);
}

void EmailView::placeEditBox() {
    if (!textField_) {
        zen::logError("cashout", "EmailView.csb has no 'TextField'; the address cannot be typed");
        return;
    }
    editBox_ = FieldEditBox::replace(rootNode, textField_,
                                     {kBoxFrame, kFontSize, kTextColour, kMaxLength, {0.0f, 0.5f}});
    editBox_->setInputMode(zen::EditBox::InputMode::EmailAddress);
    editBox_->setPlaceHolder(LocalLanguage::get(kPlaceholder));
    editBox_->setText("");
}

// At the window's centre, whatever the fit did to the root; made once, turned while it lives.
void EmailView::placeSpinner() {
    if (!spinner_) {
        spinner_ = zen::Sprite::createWithSpriteFrameName(kSpinnerFrame);
        // An empty sprite stands in for a missing frame, so onEnter() can use spinner_ without a
        // null test.
        if (!spinner_) spinner_ = zen::Sprite::create();
        rootNode->addChild(spinner_, kSpinnerZOrder);
        spinner_->runAction(zen::forever(zen::rotateBy(kSpinnerTurnSeconds, 360.0f)));
    }
    const zen::Size window = zen::Director::getInstance()->getVisibleSize();
    const zen::Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    // Undoes the root's offset and scale, since a child's position is in the root's own space.
    // With a window 720 wide, root x 60 and scale 0.8, x is (360 - 60) / 0.8 = 375.
    spinner_->setPosition((centre.x - rootNode->getPositionX()) / rootNode->getScaleX(),
                          (centre.y - rootNode->getPositionY()) / rootNode->getScaleY());
}

bool EmailView::STLCheck(const std::string& pattern, const std::string& text) {
    try {
        return std::regex_match(text, std::regex(pattern, std::regex::ECMAScript));
    } catch (const std::regex_error&) {
        // The text being matched stays out of this line because it is the player's address.
        zen::logError("cashout", "address pattern does not compile; nothing matches it");
        return false;
    }
}

void EmailView::c_yes() {
    if (busy_ || !editBox_ || editBox_->getText().empty()) return;
    // Asked for already (perhaps from a popup closed before its answer): once is enough.
    if (MYGAMESAPCE::getShopRecord(option_.productId) != 0) {
        zen::logInfo("cashout", option_.productId + " is requested already; not sent again");
        return;
    }
    // Copied now: the box may change while the service answers.
    const std::string address = editBox_->getText();
    if (!STLCheck(kAddressPattern, address)) {
        PopViewManage::getInstance()->pushTip(
            LocalLanguage::get(kFormatIncorrect, {{"{p1}", LocalLanguage::get(kFieldName)}}));
        return;
    }
    busy_ = true;
    if (spinner_) spinner_->setVisible(true);
    MoxuManager::exchangePP(
        address, option_.productId, [this](bool accepted) { onAnswer(accepted); }, lifetime());
}

// The facade has taken the gems and set the record by now; the popup only shows the outcome.
void EmailView::onAnswer(bool paid) {
    if (spinner_) spinner_->setVisible(false);
    busy_ = false;
    PopViewManage* stack = PopViewManage::getInstance();
    if (!paid) {
        stack->pushTipOnscene(LocalLanguage::get(kFailToast));
        return;
    }
    stack->pushTipOnscene(LocalLanguage::get(kSuccessToast));
    if (acceptButton_) acceptButton_->setTouchEnabled(false);
    // The callback reaches the popup beneath; this one stays alive until it has closed itself.
    zen::RefPtr<EmailView> keep(this);
    if (auto callback = callback_) callback(true);
    const zen::Node* wrapper = getParent();
    if (isRunning() && wrapper && wrapper->getTag() == stack->getCurTag()) closeView(acceptButton_);
}
