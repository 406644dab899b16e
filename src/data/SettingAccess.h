// Typed reads and writes of the persisted settings, the game mode and the first-run profile.
#pragma once

#include <string>

#include "data/SettingOption.h"

namespace MYGAMESAPCE {

// Every setter writes one value and flushes the store at once; there is no batching.
void setSettingOptionBool(const SettingOption& option, bool value);
bool getSettingOptionBool(const SettingOption& option);
void setSettingOptionInt(const SettingOption& option, int value);
int getSettingOptionInt(const SettingOption& option, int defaultValue = 0);
void setSettingOptionFloat(const SettingOption& option, float value);
float getSettingOptionFloat(const SettingOption& option);
void setSettingOptionString(const SettingOption& option, const std::string& value);
std::string getSettingOptionString(const SettingOption& option);

// Entries whose keys are composed at run time (theme video counts, shop records, the catalogue
// cache), with the same write-then-flush rule.
int getStoredInt(const std::string& key, int defaultValue = 0);
void setStoredInt(const std::string& key, int value);
std::string getStoredString(const std::string& key);
void setStoredString(const std::string& key, const std::string& value);

// "themeVideo_<theme>": rewarded videos watched towards unlocking a theme.
std::string themeVideoKey(int theme);
// Where the promoted-apps catalogue is cached.
inline constexpr const char* kAppsCatalogueKey = "__apps__xml__reservoir__key__";

// The language the player chose, as the text table's column code ("en", "zh-Hans"); English
// until a choice is stored.
inline constexpr const char* kLanguageKey = "language";
inline constexpr const char* kDefaultLanguageCode = "en";
std::string getLanguageCode();
void setLanguageCode(const std::string& code);

// Cached game mode; 0 until first read.
extern int gModel;
// The stored mode ("gameMode", 5 when absent), read once and cached in gModel (only once the
// store has been read: until then the mode is not known).
int getGameMode();
// Best score of the current mode: "maxSocreModel4" in mode 4, "maxSocre" otherwise.
int getMaxSocre();
void setMaxSocre(int score);

// Writes the starting profile, in one transaction, unless "isFirstPlay" is already set. While the
// store cannot be read it writes nothing: the player's profile may well be in it.
void onFirstPlay();

// Whether the player's stored progress has been read. Until it has, the settings read as their
// defaults and nothing is written (see zen::UserDefault).
bool isProgressLoaded();
// One attempt to catch up with the store (read it, or write what it keeps in memory); once the
// store has been read, the starting profile follows if it has none. True when it is loaded.
bool retryStore();
// retryStore every kStoreRetryInterval on the Director's clock, for the rest of the run (until
// the Director is reset). Start-up calls it once.
inline constexpr float kStoreRetryInterval = 0.5f;
void startStoreRetries();

// Points the board rules' game-mode accessor at getGameMode (also done when this file's unit is
// linked in; the explicit call is for tests that reset it).
void installGameModeSource();

}  // namespace MYGAMESAPCE
