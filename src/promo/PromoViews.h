// Adds the more-games panel to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

void registerPromoViews(ViewCatalog& catalog);
