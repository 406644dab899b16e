// Settings accessors on the engine's key-value store.
#include "data/SettingAccess.h"

#include "board/GameModeSource.h"
#include "data/Economy.h"
#include "data/ShopConfig.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/services/UserDefault.h"

namespace MYGAMESAPCE {

// Reads and writes settings in the engine's key-value store, by option or by plain text key. Every
// setter flushes straight after its write, so no caller has to. gModel caches the game mode, with
// 0 for "not read yet", and the board rules and the choice of best score both go through it. A
// mode written to the store alone is therefore not seen once the cache is filled, so on a new
// profile onFirstPlay has to run before the first getGameMode.
int gModel = 0;

namespace {

zen::UserDefault& store() { return *zen::UserDefault::getInstance(); }
const std::string& key(const SettingOption& option) { return getSettingKey(option); }

// The board rules read the mode through an injected accessor; hand it ours as soon as this unit
// is part of the program.
const bool kModeSourceInstalled = (installGameModeSource(), true);

}  // namespace

void installGameModeSource() {
    // Hands over a function, not a value: the mode is looked up at each question, and installing
    // it during static initialisation reads no setting.
    GameModeSource::set([] { return getGameMode(); });
}

void setSettingOptionBool(const SettingOption& option, bool value) {
    store().setBoolForKey(key(option), value);
    store().flush();
}

bool getSettingOptionBool(const SettingOption& option) {
    // A key never stored reads as false, which is how onFirstPlay recognises a new profile.
    return store().getBoolForKey(key(option), false);
}

void setSettingOptionInt(const SettingOption& option, int value) {
    store().setIntegerForKey(key(option), value);
    store().flush();
}

int getSettingOptionInt(const SettingOption& option, int defaultValue) {
    return store().getIntegerForKey(key(option), defaultValue);
}

void setSettingOptionFloat(const SettingOption& option, float value) {
    store().setFloatForKey(key(option), value);
    store().flush();
}

float getSettingOptionFloat(const SettingOption& option) {
    return store().getFloatForKey(key(option), 0.0f);
}

void setSettingOptionString(const SettingOption& option, const std::string& value) {
    store().setStringForKey(key(option), value);
    store().flush();
}

std::string getSettingOptionString(const SettingOption& option) {
    return store().getStringForKey(key(option), "");
}

// For keys made at run time that have no SettingOption, such as the product identifiers in
// onFirstPlay.
int getStoredInt(const std::string& k, int defaultValue) {
    return store().getIntegerForKey(k, defaultValue);
}

void setStoredInt(const std::string& k, int value) {
    store().setIntegerForKey(k, value);
    store().flush();
}

std::string getStoredString(const std::string& k) { return store().getStringForKey(k, ""); }

void setStoredString(const std::string& k, const std::string& value) {
    store().setStringForKey(k, value);
    store().flush();
}

std::string getLanguageCode() { return store().getStringForKey(kLanguageKey, kDefaultLanguageCode); }

void setLanguageCode(const std::string& code) { setStoredString(kLanguageKey, code); }

std::string themeVideoKey(int theme) { return "themeVideo_" + std::to_string(theme); }

int getGameMode() {
    if (gModel != 0) return gModel;
    const int mode = getSettingOptionInt(SettingOption::gameMode, 5);
    if (store().isLoaded()) gModel = mode;
    return mode;
}

namespace {
// Mode 4 has a best score of its own; the other modes share one.
SettingOption bestScoreOption() {
    return getGameMode() == 4 ? SettingOption::maxSocreModel4 : SettingOption::maxSocre;
}
}  // namespace

int getMaxSocre() { return getSettingOptionInt(bestScoreOption(), 0); }

// Overwrites without comparing, so the caller decides whether the score is a new best.
void setMaxSocre(int score) { setSettingOptionInt(bestScoreOption(), score); }

void onFirstPlay() {
    if (!store().isLoaded()) {
        zen::logWarn("settings",
                     "the stored profile cannot be read yet; no starting profile is "
                     "written over it");
        return;
    }
    if (getSettingOptionBool(SettingOption::isFirstPlay)) return;

    // All of it or none: a kill half-way must not leave a profile that claims to be complete.
    zen::UserDefault::Batch together(store());
    setSettingOptionBool(SettingOption::isFirstPlay, true);
    setSettingOptionBool(SettingOption::isOpenSound, true);
    setSettingOptionBool(SettingOption::isNeedGuide, true);
    setSettingOptionInt(SettingOption::Theme, 1);
    setSettingOptionInt(SettingOption::gameMode, 4);
    setSettingOptionString(SettingOption::ThemeUnLock, "1");
    setSettingOptionString(SettingOption::playerName, getRandomName());

    for (const ShopConfig& row : getShopConfigs()) setStoredInt(row.productId, 0);

    setSettingOptionInt(SettingOption::numGems, 0);
    setSettingOptionInt(SettingOption::numItem_1, 0);
    setSettingOptionInt(SettingOption::numItem_2, 0);
    setSettingOptionInt(SettingOption::numItem_3, 0);
    setSettingOptionInt(SettingOption::gameChestNum, 0);
    // Written as an int on purpose: every later read and write of "numPP" is a float, and the
    // store converts the stored int when it is read as one.
    setSettingOptionInt(SettingOption::numPP, 0);
}

bool isProgressLoaded() { return store().isLoaded(); }

bool retryStore() {
    zen::UserDefault& settings = store();
    if (settings.needsRetry() && settings.retry()) onFirstPlay();
    return settings.isLoaded();
}

void startStoreRetries() {
    static const char kOwner = 0;
    zen::Director::getInstance()->getScheduler().schedule(
        [](float) { retryStore(); }, &kOwner, kStoreRetryInterval, zen::Scheduler::kForever, 0.f,
        false, "settings.retry");
}

}  // namespace MYGAMESAPCE
