// Adds the reward popups to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

// OpenRewardView opens as a level-pass gem reward with its double video; RewardItem shows one
// hammer. BuyPropView opens for the colour wand and TaskView for level 1, as the play screen
// opens them; ChestView goes onto the stack root above everything, where the play screen puts it,
// over a stand-in on the stack that leaves with it. Each closes the way its openers close it.
void registerRewardViews(ViewCatalog& catalog);
