// Adds the reward popups to the catalogue of views the program can open by name.
#pragma once

class ViewCatalog;

// OpenRewardView opens as a level-pass gem reward with its double video; RewardItem shows one
// hammer. Each closes the way its openers' callbacks close it.
void registerRewardViews(ViewCatalog& catalog);
