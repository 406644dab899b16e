// The persisted player settings: one enumerator per entry of the settings store, and its key.
#pragma once

#include <string>

// Values 0..41 in table order; each is always stored with the same value type.
enum class SettingOption : int {
    isTouchCheck = 0,
    isOpenSound,
    maxSocre,
    numGems,
    numItem_1,
    numItem_2,
    numItem_3,
    isFirstPlay,
    Theme,
    ThemeUnLock,
    isRated,
    lastRemind,
    lastPlay,
    playTimes,
    isRemoveAds,
    lastReportGem,
    todayGems,
    gameMode,
    maxSocreModel4,
    playerName,
    userId,
    isNeedGuide,
    lastSignTime,
    todayWatchVideoRetryTimes,
    isBuyTimeGift,
    isAcceptProtocol,
    numPP,
    signDay,
    spinCount,
    goldChestNum,
    simpleChestNum,
    simpleChestOpenTime,
    taskProgressIndex,
    gameChestNum,
    hightContinueLevel,
    spinCurTime,
    todayShowSign,
    firtShowSign,
    loginDay,
    numDayPP,
    loginTime,
    rewardShowDay,
};

constexpr int kSettingOptionCount = 42;

namespace MYGAMESAPCE {

// The key text of an option. A value outside the enumeration is a programming error and throws
// std::out_of_range, as a map lookup of a missing entry does.
const std::string& getSettingKey(const SettingOption& option);

}  // namespace MYGAMESAPCE
