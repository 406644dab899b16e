// Adds the home subsystem's popups to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

// DailyChestView, SignLayer and SpinView open as the home screen opens them; MainScene opens as
// the stack's home screen.
void registerHomeViews(ViewCatalog& catalog);
