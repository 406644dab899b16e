// The gift-card conditions popup.
#include "cashout/ExchangeView.h"

#include <cstdio>

#include "cashout/EmailView.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/SettingAccess.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/PopViewManage.h"

namespace {
const zen::Color3B kUnusable(120, 120, 120);
}

ExchangeView* ExchangeView::create() {
    auto* view = new ExchangeView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ExchangeView::ExchangeView() {
    registerCtrl("Text_tip_coin", &gemsText_);
    registerCtrl("Text_tip_chest", &chestsText_);
    registerCtrl("Text_tip_login", &loginText_);
    registerCtrl("Button_Close", &closeButton_);
    registerCtrl("Button_accept", &acceptButton_);
}

// Each control is tested before use, so a layout without one of them still opens.
void ExchangeView::onUILoaded() {
    if (closeButton_)
        closeButton_->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
    if (acceptButton_)
        acceptButton_->addClickEventListener([this](zen::Widget*) { onAcceptTapped(); });
    refresh();
}

void ExchangeView::onEnter() {
    BaseView::onEnter();
    adaptive();
    // Dropping the old listener first keeps a second entry from leaving two, each refreshing on
    // the same event.
    removeViewEventListeners(listeners_);
    listeners_[0] = addViewEventListener(PopViewManage::kEventUpdateGems, [this] { refresh(); });
}

// The leave callback is moved out and the member cleared before the call, so a second exit, or an
// exit caused by the callback itself, does not run it again.
void ExchangeView::onExit() {
    removeViewEventListeners(listeners_);
    if (auto onLeave = std::move(onLeave_)) {
        onLeave_ = nullptr;
        onLeave();
    }
    BaseView::onExit();
}

// Read afresh on each call and not stored, so the tap in onAcceptTapped is judged by the present
// amounts, not those last shown.
ExchangeView::Standing ExchangeView::currentStanding() {
    return {MYGAMESAPCE::getGems(), MYGAMESAPCE::getGameChestNum(),
            MYGAMESAPCE::getSettingOptionInt(SettingOption::loginDay)};
}

// Reaching a requirement exactly is enough: 500 gems meet a price of 500.
bool ExchangeView::meetsAll(const Standing& s) const {
    return s.gems >= option_.gemPrice && s.chests >= option_.needChests &&
           s.loginDays >= option_.needLoginDays;
}

// setShopConfig only stores the card, so this must be called after it for the new requirements to
// show.
void ExchangeView::refresh() {
    const Standing s = currentStanding();
    showCondition(gemsText_, s.gems, option_.gemPrice);
    showCondition(chestsText_, s.chests, option_.needChests);
    showCondition(loginText_, s.loginDays, option_.needLoginDays);
    if (isRequested()) showRequested();
}

// A record other than 0 counts as requested, the same test EmailView makes before it sends.
bool ExchangeView::isRequested() const {
    return MYGAMESAPCE::getShopRecord(option_.productId) != 0;
}

// One way only: nothing here enables the button again, even if the record went back to 0.
void ExchangeView::showRequested() {
    if (!acceptButton_) return;
    acceptButton_->setColor(kUnusable);
    acceptButton_->setTouchEnabled(false);
}

void ExchangeView::showCondition(zen::Text* text, int held, int needed) {
    if (!text) return;
    char buffer[32];
    // Two 32-bit numbers take at most 11 characters each, so with the slash and the terminator 24
    // of the 32 bytes are used.
    std::snprintf(buffer, sizeof buffer, "%d/%d", held, needed);
    text->setString(buffer);
    if (zen::Node* tick = text->getChildByName("check")) {
        // Measured after the text is set, since its width changes with the digits. "12/30" at 80
        // wide puts the tick at x 105, hidden because 12 is below 30.
        tick->setPositionX(text->getContentSize().width + kTickGap);
        tick->setVisible(held >= needed);
    }
}

void ExchangeView::onCloseTapped() {
    // The opener's callback may refill what lies beneath; this popup stays until it is closed.
    zen::RefPtr<ExchangeView> keep(this);
    if (auto callback = callback_) callback(true);
    closeView(closeButton_);
}

void ExchangeView::onAcceptTapped() {
    // Tested before the conditions: the accepted request took gems, so the player may now fall
    // short and would get the wrong message.
    if (isRequested()) {
        showRequested();
        return;
    }
    if (!meetsAll(currentStanding())) {
        PopViewManage::getInstance()->pushTip(LocalLanguage::get(kNotCompleteToast));
        return;
    }
    EmailView* email = EmailView::create();
    if (!email) return;
    email->setShopConfig(option_);
    // The e-mail popup may answer after this view is gone, so it holds a weak reference and the
    // answer is then ignored.
    email->set([self = weakSelf<ExchangeView>()](bool accepted) {
        ExchangeView* view = self.get();
        if (accepted && view) view->onRequestAccepted();
    });
    PopViewManage::getInstance()->pushView(email);
}

// The request is on its way: this card cannot be asked for twice from here, and the gems it took
// show at once.
void ExchangeView::onRequestAccepted() {
    refresh();
    // refresh does this only when the record says so; here the button is turned off in either
    // case.
    showRequested();
}
