// Adds the play popups to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

// Each opens in a sample set-up: the banner of level 12, the pause menu in one-tap mode, the
// game-over popup with a score, the out-of-reach tip; their answers close them, as the play
// screen's do.
void registerPlayViews(ViewCatalog& catalog);
