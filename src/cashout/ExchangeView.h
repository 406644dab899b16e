// The gift-card conditions: gems, unopened chests and login days against what the card asks,
// each ticked when met, and the button that goes on to the e-mail address.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "data/ShopConfig.h"
#include "engine/core/Node.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class Text;
}  // namespace zen

// Nothing is taken here: the gems go, and the card's record moves, only once the exchange
// service has accepted the request made from the e-mail popup. The conditions follow the gem
// balance while the popup is shown, and a card asked for already cannot be asked for again.
class ExchangeView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 25;
    static constexpr const char* kNotCompleteToast = "Redemption conditions are not complete!";
    // The tick stands this far right of its condition's text.
    static constexpr float kTickGap = 25.0f;

    static ExchangeView* create();

    std::string csbName() const override { return "ExchangeView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;

    // The card asked for; kept as a copy.
    void setShopConfig(const ShopConfig& option) { option_ = option; }
    const ShopConfig& getShopConfig() const { return option_; }
    // Shows each held amount against its requirement, ticked when it is met.
    void refresh();
    // Told true when the player closes the popup with its close button.
    void set(std::function<void(bool)> callback) { callback_ = std::move(callback); }
    // Told once when the popup leaves the screen, whichever way it was closed (its button, the
    // back key, a cleared stack), so the opener can show what changed meanwhile.
    void setOnLeave(std::function<void()> onLeave) { onLeave_ = std::move(onLeave); }
    void onExit() override;

private:
    struct Standing {
        int gems = 0;
        int chests = 0;
        int loginDays = 0;
    };

    ExchangeView();
    static Standing currentStanding();
    bool meetsAll(const Standing& standing) const;
    void showCondition(zen::Text* text, int held, int needed);
    void onCloseTapped();
    void onAcceptTapped();
    void onRequestAccepted();
    // The card is asked for already: it cannot be asked for again from here.
    bool isRequested() const;
    void showRequested();

    zen::Text* gemsText_ = nullptr;
    zen::Text* chestsText_ = nullptr;
    zen::Text* loginText_ = nullptr;
    zen::Button* closeButton_ = nullptr;
    zen::Button* acceptButton_ = nullptr;
    ShopConfig option_;
    std::function<void(bool)> callback_;
    std::function<void()> onLeave_;
    std::array<zen::RefPtr<zen::EventListenerCustom>, 1> listeners_{};
};
