// Adds the cash-out popups to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

void registerCashoutViews(ViewCatalog& catalog);
