// The generic question popup.
#include "dialogs/TipsView.h"

#include "engine/core/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Shows a question and passes the answer to a callback supplied by the opener. The three buttons
// all end in answer, which neither closes the popup nor remembers the result, so closing is up to
// the callback.
TipsView::TipsView() {
    registerCtrl("Text_tip", &tipText_);
    registerCtrl("Button_yes", &yesButton_);
    registerCtrl("Button_no", &noButton_);
    registerCtrl("Button_Close", &closeButton_);
}

void TipsView::onUILoaded() {
    yesButton_->addClickEventListener([this](zen::Widget*) { answer(true); });
    noButton_->addClickEventListener([this](zen::Widget*) { answer(false); });
    // Reports the same answer as the yes button, so only the no button ever gives the callback
    // false.
    closeButton_->addClickEventListener([this](zen::Widget*) { answer(true); });
}

void TipsView::onEnter() {
    BaseView::onEnter();
    adaptive();
}

void TipsView::setContent(const std::string& text) { tipText_->setString(text); }

void TipsView::setCloseBtnVB(bool visible) { closeButton_->setVisible(visible); }

// With a count of 1, yesOnly picks the button that stays; with any other count it is ignored and
// both are shown.
void TipsView::setBtnNum(int count, bool yesOnly) {
    if (count != 1) {
        yesButton_->setVisible(true);
        noButton_->setVisible(true);
        return;
    }
    yesButton_->setVisible(yesOnly);
    noButton_->setVisible(!yesOnly);
    const float centreX = zen::Director::getInstance()->getWinSize().width * 0.5f;
    // Both buttons are widened and centred, though only one is visible. The centre is half the
    // window width, so it matches the screen only if the buttons' parent starts at the window's
    // left edge.
    for (zen::Button* button : {yesButton_, noButton_}) {
        const zen::Size size = button->getContentSize();
        button->setContentSize({size.width + kSingleButtonWiden, size.height});
        button->setPositionX(centreX);
    }
}

void TipsView::answer(bool yes) {
    // Copied first: the callback usually closes this popup, which may release it.
    if (auto onAnswer = onAnswer_) onAnswer(yes);
}
