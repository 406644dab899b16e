// The gift-card shop: eighteen cards in six rows of three, the gem balance, and the history button.
#pragma once

#include <array>
#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Widget.h"
#include "ui/BaseView.h"

namespace zen {
class Button;
class ListView;
class Text;
}  // namespace zen

// Every fill reads the balance and the shop records afresh, so the shop keeps no state: a card
// whose exchange is pending or done is greyed, and turns white again once settlement has put its
// record back to 0. It fills again whenever the gems change and whenever the conditions popup it
// opened leaves, however that was closed; a tap still reads the card's record at that moment.
// Openers push it as it comes:
//     if (ShopView* shop = ShopView::create()) PopViewManage::getInstance()->pushView(shop);
class ShopView : public BaseView<zen::Node> {
public:
    static constexpr int kViewTypeId = 5;
    static constexpr int kRows = 6;
    static constexpr int kCellsPerRow = 3;
    static constexpr const char* kNotEnoughGemsToast = "Not enough coin.";
    static constexpr const char* kNoviceTitle = "Novice benefits(only once)";
    static constexpr const char* kNoviceRowPicture = "resource/mall_once_bg.png";
    static constexpr const char* kRowPicture = "resource/mall_google_1.png";
    static constexpr const char* kBuySound = "select.mp3";
    static constexpr unsigned char kPressedOpacity = 150;
    static constexpr float kPressFadeSeconds = 0.05f;
    static constexpr float kReleaseFadeSeconds = 0.3f;

    static ShopView* create();

    std::string csbName() const override { return "ShopView.csb"; }
    void setViewTypeID() override { assignViewTypeID(kViewTypeId); }
    void onUILoaded() override;
    void onEnter() override;
    void onExit() override;

    // Writes the balance and all eighteen cards. With appendRows the rows the list still lacks
    // are copied from the one before; without it they must exist already.
    void refreshListView(bool appendRows);
    // The buy buttons' touch handler; the button's tag is the card's row in the shop table.
    void buttonTouch(zen::Widget* sender, zen::Widget::TouchEventType type);

    // The buy button of card k (0..17), null before the rows exist.
    zen::Button* getBuyButton(int k) const;
    zen::ListView* getListView() const { return list_; }

private:
    ShopView();
    void onHistoryTapped();
    void onBuyTapped(int k);
    // Item r + 1 of the list, the row of cards 3r .. 3r + 2; null when it does not exist.
    zen::Widget* rowItem(int r) const;
    void fillRow(zen::Widget* row, int r);

    zen::Button* backButton_ = nullptr;
    zen::Button* historyButton_ = nullptr;
    zen::Text* balanceText_ = nullptr;
    zen::ListView* list_ = nullptr;
    std::array<zen::RefPtr<zen::EventListenerCustom>, 1> listeners_{};
};
