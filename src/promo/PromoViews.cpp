// Adds the more-games panel to the catalogue of views the program can open by name.
#include "promo/PromoViews.h"

#include "promo/MoreGame.h"
#include "ui/ViewCatalog.h"

void registerPromoViews(ViewCatalog& catalog) {
    catalog.add("MoreGame", [] { return MoreGame::create(); });
}
