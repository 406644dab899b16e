// Adds the home subsystem's popups to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

// BuyPropView opens for the colour wand and TaskView for level 1, as the play screen opens them;
// ChestView goes onto the stack root above everything, where the play screen puts it, over a
// stand-in on the stack that leaves with it. MainScene opens as the stack's home screen.
void registerHomeViews(ViewCatalog& catalog);
