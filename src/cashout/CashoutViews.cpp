// Adds the cash-out popups to the catalogue of views the program can open by name.
#include "cashout/CashoutViews.h"

#include "cashout/EmailView.h"
#include "cashout/ExchangeListView.h"
#include "cashout/ExchangeView.h"
#include "cashout/FailView.h"
#include "cashout/PPCashView.h"
#include "cashout/ShopView.h"
#include "data/ShopConfig.h"
#include "ui/ViewCatalog.h"

namespace {

// The first new-player card, as the shop hands it over.
const ShopConfig& sampleOption() { return MYGAMESAPCE::getShopConfigs().front(); }

zen::Node* sampleExchange() {
    ExchangeView* view = ExchangeView::create();
    if (!view) return nullptr;
    view->setShopConfig(sampleOption());
    view->refresh();
    return view;
}

zen::Node* sampleEmail() {
    EmailView* view = EmailView::create();
    if (!view) return nullptr;
    view->setShopConfig(sampleOption());
    return view;
}

}  // namespace

void registerCashoutViews(ViewCatalog& catalog) {
    catalog.add("PPCashView", [] { return PPCashView::create(); });
    catalog.add("ExchangeView", sampleExchange);
    catalog.add("EmailView", sampleEmail);
    catalog.add("ExchangeListView", [] { return ExchangeListView::create(); });
    catalog.add("FailView", [] { return FailView::create(); });
    catalog.add("ShopView", [] { return ShopView::create(); });
}
