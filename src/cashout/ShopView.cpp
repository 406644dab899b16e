// The gift-card shop: filling its rows and turning a chosen card over to the exchange popup.
#include "cashout/ShopView.h"

#include <array>

#include "cashout/ExchangeListView.h"
#include "cashout/ExchangeView.h"
#include "data/Economy.h"
#include "data/LocalLanguage.h"
#include "data/ShopConfig.h"
#include "data/Sound.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/MoxuManager.h"
#include "ui/PopViewManage.h"

namespace {

const zen::Color3B kUsable(255, 255, 255);
const zen::Color3B kUnusable(120, 120, 120);
// The first card type is drawn dark, the others light, so their prices differ in colour.
const zen::Color4B kPriceOnDark(255, 255, 255, 255);
const zen::Color4B kPriceOnLight(0, 0, 0, 255);

// The press fade: a new one replaces the one still running.
constexpr int kFadeActionTag = 0x5f0d;

void fadeButton(zen::Widget* button, float seconds, unsigned char opacity) {
    button->stopActionByTag(kFadeActionTag);
    button->runAction(zen::tagged(zen::fadeTo(seconds, opacity), kFadeActionTag));
}

// The header's words are drawn into its picture, so every language but English has its own,
// named after its text column.
constexpr const char* kHeaderPicturePrefix = "resource/shop_header_";

std::string cellName(int c) { return "mall_bg_" + std::to_string(c); }

template <class T>
T* descendant(const zen::Node* parent, const std::string& name) {
    return parent ? dynamic_cast<T*>(parent->findDescendantByName(name)) : nullptr;
}

// Without a picture of its own, a language keeps the English header rather than a blank one.
void showHeaderInLanguage(zen::ImageView* header) {
    const std::string code =
        LocalLanguage::getLangStr(LocalLanguage::getInstance()->getCurLanguage());
    if (!header || code.empty() || code == LocalLanguage::getLangStr(LocalLanguage::kEnglish))
        return;
    const std::string picture = kHeaderPicturePrefix + code + ".png";
    if (!zen::FileUtils::getInstance()->isFileExist(picture)) {
        zen::logWarn("shop", "no " + picture + "; the header shows in English");
        return;
    }
    header->loadTexture(picture, zen::TextureResType::Local);
}

}  // namespace

ShopView* ShopView::create() {
    auto* view = new ShopView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

ShopView::ShopView() {
    registerCtrl("Button_back", &backButton_);
    registerCtrl("text_record", &historyButton_);
    registerCtrl("text_current", &balanceText_);
}

void ShopView::onUILoaded() {
    list_ = dynamic_cast<zen::ListView*>(getNodeByName("ListView_1"));
    if (!list_) zen::logError("shop", "ShopView.csb has no list 'ListView_1'; no cards shown");
    if (list_) showHeaderInLanguage(descendant<zen::ImageView>(list_->getItem(0), "Image_header"));
    if (backButton_)
        backButton_->addClickEventListener([this](zen::Widget* sender) { closeView(sender); });
    if (historyButton_)
        historyButton_->addClickEventListener([this](zen::Widget*) { onHistoryTapped(); });
}

void ShopView::onEnter() {
    BaseView::onEnter();
    adaptive();
    refreshListView(true);
    removeViewEventListeners(listeners_);
    listeners_[0] = addViewEventListener(PopViewManage::kEventUpdateGems,
                                         [this] { refreshListView(false); });
    MoxuManager::hideBanner();
}

void ShopView::onExit() {
    removeViewEventListeners(listeners_);
    MoxuManager::showBanner();
    BaseView::onExit();
}

zen::Widget* ShopView::rowItem(int r) const {
    return list_ ? list_->getItem(static_cast<size_t>(r) + 1) : nullptr;
}

zen::Button* ShopView::getBuyButton(int k) const {
    if (k < 0 || k >= kRows * kCellsPerRow) return nullptr;
    zen::Widget* row = rowItem(k / kCellsPerRow);
    return descendant<zen::Button>(descendant<zen::Node>(row, cellName(k % kCellsPerRow)),
                                   "Button_buy");
}

void ShopView::refreshListView(bool appendRows) {
    if (balanceText_) balanceText_->setString(std::to_string(MYGAMESAPCE::getGems()));
    if (!list_) return;
    for (int r = 0; r < kRows; ++r) {
        zen::Widget* row = rowItem(r);
        if (!row) {
            zen::logError("shop", "the card list has no row " + std::to_string(r) +
                                      " to fill; the rows after it are not shown");
            return;
        }
        fillRow(row, r);
        // Only the rows still missing are copied, so entering the shop again adds none.
        if (appendRows && r + 1 < kRows && !rowItem(r + 1)) list_->pushBackCustomItem(row->clone());
    }
}

void ShopView::fillRow(zen::Widget* row, int r) {
    const auto& options = MYGAMESAPCE::getShopConfigs();
    auto* title = descendant<zen::Text>(row, "text_tittle");
    auto* background = descendant<zen::Sprite>(row, "mall_once_bg_1_2");
    for (int c = 0; c < kCellsPerRow; ++c) {
        const int k = kCellsPerRow * r + c;
        const ShopConfig& option = options[static_cast<size_t>(k)];
        zen::Node* cell = descendant<zen::Node>(row, cellName(c));
        if (!cell) {
            zen::logError("shop", "row " + std::to_string(r) + " has no " + cellName(c));
            continue;
        }
        if (auto* button = descendant<zen::Button>(cell, "Button_buy")) {
            button->setTag(k);
            button->addTouchEventListener(
                [this](zen::Widget* sender, zen::Widget::TouchEventType type) {
                    buttonTouch(sender, type);
                });
            if (auto* price = descendant<zen::Text>(button, "textCoin"))
                price->setString(std::to_string(option.gemPrice));
            const bool open = MYGAMESAPCE::getShopRecord(option.productId) == 0;
            button->setColor(open ? kUsable : kUnusable);
            button->setTouchEnabled(open);
        }
        if (auto* card = descendant<zen::Sprite>(cell, "mall_google_2_5_0"))
            card->setSpriteFrame(MYGAMESAPCE::getShopCardIcon(option.cardType));
        if (auto* money = descendant<zen::Text>(cell, "text_money")) {
            money->setString("$ " + std::to_string(option.dollarValue));
            money->setTextColor(option.cardType == 0 ? kPriceOnDark : kPriceOnLight);
        }
        // The row's last card decides its title and background.
        if (title)
            title->setString(option.isNewUser ? LocalLanguage::get(kNoviceTitle)
                                              : MYGAMESAPCE::getShopCardName(option.cardType));
        if (background)
            background->setSpriteFrame(option.isNewUser ? kNoviceRowPicture : kRowPicture);
    }
}

void ShopView::buttonTouch(zen::Widget* sender, zen::Widget::TouchEventType type) {
    if (!sender) return;
    using Type = zen::Widget::TouchEventType;
    switch (type) {
        case Type::Began:
            fadeButton(sender, kPressFadeSeconds, kPressedOpacity);
            return;
        case Type::Moved:
            return;
        case Type::Ended:
            MYGAMESAPCE::playEffect3(ResourcePath::makeSoundPath(kBuySound));
            fadeButton(sender, kReleaseFadeSeconds, 255);
            onBuyTapped(sender->getTag());
            return;
        case Type::Cancelled:
            fadeButton(sender, kReleaseFadeSeconds, 255);
            return;
    }
}

void ShopView::onBuyTapped(int k) {
    if (k < 0 || k >= kShopConfigCount) {
        zen::logWarn("shop", "buy button with tag " + std::to_string(k) + " has no card; ignored");
        return;
    }
    const ShopConfig& option = MYGAMESAPCE::getShopConfigs()[static_cast<size_t>(k)];
    // The button may not show it yet: the record is what counts.
    if (MYGAMESAPCE::getShopRecord(option.productId) != 0) {
        zen::logInfo("shop", option.productId + " is requested already; tap ignored");
        refreshListView(false);
        return;
    }
    if (MYGAMESAPCE::getGems() < option.gemPrice) {
        PopViewManage::getInstance()->pushTip(LocalLanguage::get(kNotEnoughGemsToast));
        return;
    }
    ExchangeView* exchange = ExchangeView::create();
    if (!exchange) return;
    exchange->setShopConfig(option);
    exchange->refresh();
    // The exchange popup may outlive the shop (the stack can be cleared under it).
    const zen::WeakPtr<ShopView> self = weakSelf<ShopView>();
    exchange->set([self](bool) {
        if (ShopView* shop = self.get()) shop->refreshListView(false);
    });
    // The back key closes it without its callback; the shop must show the card's state anyway.
    exchange->setOnLeave([self] {
        if (ShopView* shop = self.get()) shop->refreshListView(false);
    });
    PopViewManage::getInstance()->pushView(exchange);
}

void ShopView::onHistoryTapped() {
    if (ExchangeListView* history = ExchangeListView::create())
        PopViewManage::getInstance()->pushView(history);
}
