// Adds the player-name editor to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

void registerProfileViews(ViewCatalog& catalog);
