// The player's balances and belongings, and the rules every screen uses to change them.
#pragma once

#include <string>

#include "board/RandomTools.h"
#include "data/SettingOption.h"

namespace MYGAMESAPCE {

// Raised whenever the gem balance changed, so every counter shows it (the view stack's name).
inline constexpr const char* kUpdateGemsEvent = "COUTOM_EVENT_UPDATE_GEMS";

// Gems ("numGems").
int getGems();
// Adds to "todayGems" and "numGems"; a non-zero source (4 sign-in, 3 other rewards) is reported
// to analytics first.
void gemsAdd(int amount, int source);
// No lower bound: callers check getGems() first.
void gemsReduce(int amount);

// Boosters "numItem_1" (colour wand, 10 gems), "numItem_2" (refresh, 15), "numItem_3" (hammer, 10).
// Any other option is a programming error and throws std::out_of_range.
int getItemPrice(const SettingOption& option);
void addItemNum(const SettingOption& option, int n);
// Icon of booster 1..3; empty for any other number.
std::string getItemIcon(int booster);

// PP, the cash-like balance ("numPP", a float).
float getPPNums();
void addPPNums(float amount);
constexpr float kPPCeiling = 140.0f;
// PP rewards are offered only below the ceiling.
bool isCanGetPP();
// A PP reward in [0.8, 1.5), from the shared generator.
float getRandomPPNum();
int getRewardPPWeihgt();    // 65
int getRewardCoinWeihgt();  // 35
// Whether the PP features are on; set once from the advertising SDK's start-up answer.
void setIsTurnPP(bool on);
bool getIsTurnPP();

// Chests earned in play and not yet opened.
int getGameChestNum();
void addGameChestNum(int n);

// Themes: "ThemeUnLock" holds one digit per unlocked theme, in unlocking order; THEME_UNLOCK is
// its in-memory copy, loaded when first found empty.
extern std::string THEME_UNLOCK;
bool getIsThemeUnlock(int theme);
// Five watched videos unlock a theme.
bool IsCanThemeUnlock(int theme);
int getThemVideoNum(int theme);
void setThemVideoNum(int theme, int n);
// Appends the theme's digit (even if present) and makes it the current theme.
void setThemeUnlock(int theme);

// Player names.
std::string getRandomName();
// "playerName"; an empty name is replaced by a random one, stored and returned.
std::string getPlayerName();
void setPlayerName(const std::string& name);

// Shop records: 0 none, 1 exchange requested and unsettled, 2 settled.
// 0 for an identifier that is not a row of the shop table.
int getShopRecord(const std::string& productId);
void resetShopRecord(const std::string& productId, int value);
// True for the three new-player rows.
bool getIsGreenHands(const std::string& productId);

// Gift-card exchanges. The gem price and the card's record always move together: each pair of
// writes is noted in the store first, so a kill between them is completed on the next run (by
// finishInterruptedChange, which every gem and record operation here runs once per run before
// anything else) instead of leaving gems taken for no request, or a request paid for with none.
enum class ExchangeCharge {
    Charged,         // the price taken and the record set to 1
    AlreadyPending,  // the record was 1 already; nothing taken
    Refused,         // not a card of the shop, a record other than 0 or 1, or too few gems
};
// An accepted request for the card: takes its price and sets its record to 1.
ExchangeCharge chargeExchange(const std::string& productId);
// A failed request for the card: gives its price back as a reward (source 3, counted in
// "todayGems" too) and sets its record to 0. False, changing nothing, for a card not in the shop.
bool refundExchange(const std::string& productId);
// Where such a change is noted while it is made: one "key<TAB>before<TAB>after" line per value,
// emptied once every value is written.
inline constexpr const char* kChangeNoteKey = "economyChangeInFlight";
// Completes the note of a change a kill cut short: each value still at its old value gets its
// new one, one that has moved on since is left alone. Nothing when there is no note.
void finishInterruptedChange();
// True while the settings store is open and holds every value written so far. Work that judges
// the player's balance on its own (settling at start-up) waits while it is not.
bool isProfileReadable();

// Now, in seconds since 1970 with milliseconds, from the engine's clock service.
double getCurrentLocalTime();

// Moments are stored in the settings as text: seconds since 1970 with milliseconds.
std::string timeText(double seconds);
// The stored text as seconds; an empty text is 0 and an unreadable one logs a line and is 0 too,
// so a damaged time reads as long ago and the day simply rolls over.
double readStoredTime(const std::string& text);
// Before today: at least one whole second lies between the stored moment and the local midnight
// that began the day of now.
bool isBeforeToday(const std::string& storedText, double now);
bool isBeforeToday(const std::string& storedText);

}  // namespace MYGAMESAPCE
