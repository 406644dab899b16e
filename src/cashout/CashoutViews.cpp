// Adds the cash-out popups to the catalogue of views the program can open by name.
#include "cashout/CashoutViews.h"

#include "cashout/PPCashView.h"
#include "ui/ViewCatalog.h"

void registerCashoutViews(ViewCatalog& catalog) {
    catalog.add("PPCashView", [] { return PPCashView::create(); });
}
