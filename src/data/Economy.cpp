// Economy rules on the settings store.
#include "data/Economy.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "board/RandomSources.h"
#include "data/AnalyticsSink.h"
#include "data/PlayerNames.h"
#include "data/SettingAccess.h"
#include "data/ShopConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/services/UserDefault.h"

namespace MYGAMESAPCE {

std::string THEME_UNLOCK;

namespace {

constexpr int kRewardPPWeight = 65;
constexpr int kRewardCoinWeight = 35;
constexpr int kThemeVideoGoal = 5;
bool gIsTurnPP = false;

void reportBonus(int gems, int source) {
    if (AnalyticsSink* sink = AnalyticsSink::installed())
        sink->bonus(static_cast<double>(gems), source);
}

void loadThemeUnlockIfEmpty() {
    if (THEME_UNLOCK.empty()) THEME_UNLOCK = getSettingOptionString(SettingOption::ThemeUnLock);
}

// ---- changes of several values that must land together

constexpr const char* kLogTag = "economy";
constexpr int kRefundSource = 3;
constexpr int kRecordNone = 0;
constexpr int kRecordPending = 1;

struct IntChange {
    std::string key;
    int before = 0;
    int after = 0;
};

// Whether this run has looked for a note a kill left; only a test's reset forgets it.
bool gNoteChecked = false;

std::string noteText(const std::vector<IntChange>& changes) {
    std::string text;
    for (const IntChange& c : changes)
        text += c.key + '\t' + std::to_string(c.before) + '\t' + std::to_string(c.after) + '\n';
    return text;
}

std::optional<std::vector<IntChange>> readNote(const std::string& text) {
    std::vector<IntChange> changes;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        IntChange c;
        std::string before, after, extra;
        if (!std::getline(fields, c.key, '\t') || !std::getline(fields, before, '\t') ||
            !std::getline(fields, after, '\t') || std::getline(fields, extra) || c.key.empty())
            return std::nullopt;
        try {
            std::size_t used = 0;
            c.before = std::stoi(before, &used);
            if (used != before.size()) return std::nullopt;
            c.after = std::stoi(after, &used);
            if (used != after.size()) return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
        changes.push_back(std::move(c));
    }
    return changes;
}

// The store commits one value at a time, so a change of several is noted in full first. A value
// that has moved on since is left alone, so a note can be finished late without undoing anything.
void applyChanges(const std::vector<IntChange>& changes) {
    for (const IntChange& c : changes)
        if (getStoredInt(c.key, 0) == c.before) setStoredInt(c.key, c.after);
}

void finishNoteOnce() {
    if (!gNoteChecked) finishInterruptedChange();
}

void changeTogether(const std::vector<IntChange>& changes) {
    finishNoteOnce();
    setStoredString(kChangeNoteKey, noteText(changes));
    applyChanges(changes);
    setStoredString(kChangeNoteKey, "");
}

const ShopConfig* findShopRow(const std::string& productId) {
    for (const ShopConfig& row : getShopConfigs())
        if (row.productId == productId) return &row;
    return nullptr;
}

const std::string& gemsKey() { return getSettingKey(SettingOption::numGems); }

}  // namespace

void finishInterruptedChange() {
    static const bool hooked = [] {
        zen::ResetHooks::add("Economy.changeNote", [] { gNoteChecked = false; });
        return true;
    }();
    (void)hooked;
    gNoteChecked = true;
    const std::string note = getStoredString(kChangeNoteKey);
    if (note.empty()) return;
    const std::optional<std::vector<IntChange>> changes = readNote(note);
    if (!changes) {
        zen::logError(kLogTag, "the note of an interrupted change is unreadable; dropped");
    } else {
        applyChanges(*changes);
        zen::logWarn(kLogTag, "a change the last run was stopped in is completed (" +
                                  std::to_string(changes->size()) + " values)");
    }
    setStoredString(kChangeNoteKey, "");
}

bool isProfileReadable() { return zen::UserDefault::getInstance()->isPersistent(); }

ExchangeCharge chargeExchange(const std::string& productId) {
    finishNoteOnce();
    const ShopConfig* row = findShopRow(productId);
    if (!row) return ExchangeCharge::Refused;
    const int record = getStoredInt(productId, kRecordNone);
    if (record == kRecordPending) return ExchangeCharge::AlreadyPending;
    const int gems = getGems();
    if (record != kRecordNone || gems < row->gemPrice) return ExchangeCharge::Refused;
    changeTogether({{gemsKey(), gems, gems - row->gemPrice},
                    {productId, kRecordNone, kRecordPending}});
    return ExchangeCharge::Charged;
}

bool refundExchange(const std::string& productId) {
    finishNoteOnce();
    const ShopConfig* row = findShopRow(productId);
    if (!row) return false;
    reportBonus(row->gemPrice, kRefundSource);
    const std::string& todayKey = getSettingKey(SettingOption::todayGems);
    const int today = getStoredInt(todayKey, 0);
    const int gems = getGems();
    changeTogether({{todayKey, today, today + row->gemPrice},
                    {gemsKey(), gems, gems + row->gemPrice},
                    {productId, getStoredInt(productId, kRecordNone), kRecordNone}});
    return true;
}

int getGems() {
    finishNoteOnce();
    return getSettingOptionInt(SettingOption::numGems, 0);
}

void gemsAdd(int amount, int source) {
    // The analytics service reads the gem amount first and the source number second; the
    // other way round every grant would be counted as `source` gems from a source numbered
    // like the amount.
    if (source != 0) reportBonus(amount, source);
    finishNoteOnce();
    setSettingOptionInt(SettingOption::todayGems,
                        getSettingOptionInt(SettingOption::todayGems, 0) + amount);
    setSettingOptionInt(SettingOption::numGems, getGems() + amount);
}

void gemsReduce(int amount) { setSettingOptionInt(SettingOption::numGems, getGems() - amount); }

int getItemPrice(const SettingOption& option) {
    static const std::map<SettingOption, int> prices = {
        {SettingOption::numItem_1, 10},
        {SettingOption::numItem_2, 15},
        {SettingOption::numItem_3, 10},
    };
    return prices.at(option);
}

void addItemNum(const SettingOption& option, int n) {
    setSettingOptionInt(option, getSettingOptionInt(option, 0) + n);
}

std::string getItemIcon(int booster) {
    switch (booster) {
        case 1:
            return "resource/main_ui_prop_wand.png";
        case 2:
            return "resource/main_ui_prop_refresh.png";
        case 3:
            return "resource/main_ui_prop_hammer.png";
        default:
            return {};
    }
}

float getPPNums() { return getSettingOptionFloat(SettingOption::numPP); }

void addPPNums(float amount) { setSettingOptionFloat(SettingOption::numPP, getPPNums() + amount); }

bool isCanGetPP() { return getPPNums() < kPPCeiling; }

float getRandomPPNum() {
    const double u = RandomSources::uniformReal64(RandomSources::shared());
    const float value = static_cast<float>(0.8 + 0.7 * u);
    // Rounding to float can land on the open end of the range; keep it open.
    return value < 1.5f ? value : std::nextafter(1.5f, 0.0f);
}

int getRewardPPWeihgt() { return kRewardPPWeight; }
int getRewardCoinWeihgt() { return kRewardCoinWeight; }

void setIsTurnPP(bool on) { gIsTurnPP = on; }
bool getIsTurnPP() { return gIsTurnPP; }

int getGameChestNum() { return getSettingOptionInt(SettingOption::gameChestNum, 0); }

void addGameChestNum(int n) {
    setSettingOptionInt(SettingOption::gameChestNum, getGameChestNum() + n);
}

bool getIsThemeUnlock(int theme) {
    loadThemeUnlockIfEmpty();
    const char digit = static_cast<char>('0' + theme);
    return THEME_UNLOCK.find(digit) != std::string::npos;
}

bool IsCanThemeUnlock(int theme) { return getThemVideoNum(theme) >= kThemeVideoGoal; }

int getThemVideoNum(int theme) { return getStoredInt(themeVideoKey(theme), 0); }

void setThemVideoNum(int theme, int n) { setStoredInt(themeVideoKey(theme), n); }

void setThemeUnlock(int theme) {
    loadThemeUnlockIfEmpty();
    THEME_UNLOCK += std::to_string(theme);
    setSettingOptionString(SettingOption::ThemeUnLock, THEME_UNLOCK);
    setSettingOptionInt(SettingOption::Theme, theme);
}

std::string getRandomName() {
    std::mt19937 twister = RandomSources::freshTwister();
    const int index = RandomSources::uniformInt(twister, 0, kPlayerNameCount - 1);
    return std::string(getPlayerNames()[static_cast<size_t>(index)]);
}

std::string getPlayerName() {
    std::string name = getSettingOptionString(SettingOption::playerName);
    if (name.empty()) {
        name = getRandomName();
        setPlayerName(name);
    }
    return name;
}

void setPlayerName(const std::string& name) {
    setSettingOptionString(SettingOption::playerName, name);
}

int getShopRecord(const std::string& productId) {
    finishNoteOnce();
    return findShopRow(productId) ? getStoredInt(productId, 0) : 0;
}

void resetShopRecord(const std::string& productId, int value) {
    finishNoteOnce();
    setStoredInt(productId, value);
}

bool getIsGreenHands(const std::string& productId) {
    const auto& rows = getShopConfigs();
    for (size_t i = 0; i < 3; ++i) {
        if (rows[i].productId == productId) return true;
    }
    return false;
}

double getCurrentLocalTime() {
    // The clock keeps milliseconds; truncate any finer part the way the system clock reading is.
    const double now = zen::Clock::now();
    return std::floor(now * 1000.0) / 1000.0;
}

std::string timeText(double seconds) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    return text;
}

double readStoredTime(const std::string& text) {
    if (text.empty()) return 0.0;
    char* end = nullptr;
    errno = 0;
    const double stored = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(stored)) {
        zen::logWarn("economy", "stored time '" + text + "' is not a number; read as 0");
        return 0.0;
    }
    return stored;
}

bool isBeforeToday(const std::string& storedText, double now) {
    const double midnight = zen::Clock::localMidnight(now);
    return std::trunc(midnight - readStoredTime(storedText)) >= 1.0;
}

bool isBeforeToday(const std::string& storedText) {
    return isBeforeToday(storedText, getCurrentLocalTime());
}

}  // namespace MYGAMESAPCE
