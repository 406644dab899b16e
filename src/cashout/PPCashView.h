// The PP cash teaser: a PayPal card to play for, a cash-out button that says the balance is short,
// and a close button.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class Text;
}  // namespace zen

// A teaser only: it never pays out and never touches the balance, so cashing out always ends in
// the one-button tip.
class PPCashView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 26;
    static constexpr const char* kTeaserText = "Play Zintra to win $200 PayPal card !";
    static constexpr const char* kNotEnoughText = "Not enouth money to cash out!";

    static PPCashView* create() { return zen::createNode<PPCashView>(); }
    PPCashView();

    std::string csbName() const override { return "PPCashView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

private:
    void onCashOutTapped();

    zen::Text* teaserText_ = nullptr;
    zen::Button* cashOutButton_ = nullptr;
    zen::Button* closeButton_ = nullptr;
};
