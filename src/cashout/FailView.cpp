// The failed-exchange explanation popup.
#include "cashout/FailView.h"

#include "engine/ui/Button.h"

// Returns an autoreleased view, or null when init fails.
FailView* FailView::create() {
    auto* view = new FailView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

FailView::FailView() { registerCtrl("Button_Close", &closeButton_); }

void FailView::onUILoaded() {
    if (closeButton_)
        closeButton_->addClickEventListener([this](zen::Widget*) { onCloseTapped(); });
}

void FailView::onEnter() {
    BaseView::onEnter();
    adaptive();
}

// keep holds the popup while the callback runs, since the opener may release it there, and
// closeView still needs this object and its button afterwards.
void FailView::onCloseTapped() {
    zen::RefPtr<FailView> keep(this);
    if (auto callback = callback_) callback(true);
    closeView(closeButton_);
}
