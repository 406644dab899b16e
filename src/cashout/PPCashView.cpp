// The PP cash teaser and the tip its cash-out button opens.
#include "cashout/PPCashView.h"

#include "data/LocalLanguage.h"
#include "dialogs/TipsView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopViewManage.h"

PPCashView::PPCashView() {
    registerCtrl("Text_ppnum_0", &teaserText_);
    registerCtrl("Button_yes", &cashOutButton_);
    // Spelt with a lower-case "c" in this layout alone.
    registerCtrl("Button_close", &closeButton_);
}

void PPCashView::onUILoaded() {
    teaserText_->setString(LocalLanguage::get(kTeaserText));
    cashOutButton_->addClickEventListener([this](zen::Widget*) { onCashOutTapped(); });
    closeButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
}

void PPCashView::onEnter() {
    BaseView::onEnter();
    adaptive();
}

void PPCashView::onCashOutTapped() {
    TipsView* tip = TipsView::create();
    if (!tip) return;
    tip->setContent(LocalLanguage::get(kNotEnoughText));
    tip->setBtnNum(1, true);
    // Captures nothing of this view, which stays open under the tip: answering takes only the tip
    // away. The tip's shade swallows taps, so nothing beneath can close it first.
    tip->set([](bool) { PopViewManage::getInstance()->popView(); });
    PopViewManage::getInstance()->pushView(tip);
}
