// Adds the player-name editor to the catalogue of views the program can open by name.
#include "profile/ProfileViews.h"

#include "profile/PlayerName.h"
#include "ui/ViewCatalog.h"

void registerProfileViews(ViewCatalog& catalog) {
    catalog.add("PlayerName", [] { return static_cast<zen::Node*>(PlayerName::create()); });
}
