// Adds the small dialogs to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

// TipsView opens with a sample question whose answer closes it, as its openers' callbacks do.
void registerDialogViews(ViewCatalog& catalog);
