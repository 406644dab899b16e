// The key table of the persisted settings.
#include "data/SettingOption.h"

#include <map>

namespace {

// Built on first use (so code that runs during static initialisation can use it too) and never
// changed afterwards.
const std::map<SettingOption, std::string>& keyTable() {
    // The text in each row is the name under which a value is kept between runs, so changing a
    // spelling, even an odd one such as maxSocre or firtShowSign, would cut players off from what
    // they have already stored. A new option needs its enumerator, a row here and a higher
    // kSettingOptionCount. The compiler does not notice a forgotten row; it shows only when that
    // option is first looked up. Row order has no effect on the lookup, because the map sorts by
    // enumerator.
    static const std::map<SettingOption, std::string> keys = {
        {SettingOption::isTouchCheck, "isTouchCheck"},
        {SettingOption::isOpenSound, "isOpenSound"},
        {SettingOption::maxSocre, "maxSocre"},
        {SettingOption::numGems, "numGems"},
        {SettingOption::numItem_1, "numItem_1"},
        {SettingOption::numItem_2, "numItem_2"},
        {SettingOption::numItem_3, "numItem_3"},
        {SettingOption::isFirstPlay, "isFirstPlay"},
        {SettingOption::Theme, "Theme"},
        {SettingOption::ThemeUnLock, "ThemeUnLock"},
        {SettingOption::isRated, "isRated"},
        {SettingOption::lastRemind, "lastRemind"},
        {SettingOption::lastPlay, "lastPlay"},
        {SettingOption::playTimes, "playTimes"},
        {SettingOption::isRemoveAds, "isRemoveAds"},
        {SettingOption::lastReportGem, "lastReportGem"},
        {SettingOption::todayGems, "todayGems"},
        {SettingOption::gameMode, "gameMode"},
        {SettingOption::maxSocreModel4, "maxSocreModel4"},
        {SettingOption::playerName, "playerName"},
        {SettingOption::userId, "userId"},
        {SettingOption::isNeedGuide, "isNeedGuide"},
        {SettingOption::lastSignTime, "lastSignTime"},
        {SettingOption::todayWatchVideoRetryTimes, "todayWatchVideoRetryTimes"},
        {SettingOption::isBuyTimeGift, "isBuyTimeGift"},
        {SettingOption::isAcceptProtocol, "isAcceptProtocol"},
        {SettingOption::numPP, "numPP"},
        {SettingOption::signDay, "signDay"},
        {SettingOption::spinCount, "spinCount"},
        {SettingOption::goldChestNum, "goldChestNum"},
        {SettingOption::simpleChestNum, "simpleChestNum"},
        {SettingOption::simpleChestOpenTime, "simpleChestOpenTime"},
        {SettingOption::taskProgressIndex, "taskProgressIndex"},
        {SettingOption::gameChestNum, "gameChestNum"},
        {SettingOption::hightContinueLevel, "hightContinueLevel"},
        {SettingOption::spinCurTime, "spinCurTime"},
        {SettingOption::todayShowSign, "todayShowSign"},
        {SettingOption::firtShowSign, "firtShowSign"},
        {SettingOption::loginDay, "loginDay"},
        {SettingOption::numDayPP, "numDayPP"},
        {SettingOption::loginTime, "loginTime"},
        {SettingOption::rewardShowDay, "rewardShowDay"},
    };
    return keys;
}

}  // namespace

namespace MYGAMESAPCE {

// Uses at() because the table is const and operator[], which would insert an empty key for a
// missing option, is not available on it. The result refers to the string inside the table rather
// than to a copy. It stays valid for as long as the table does, since nothing adds or removes
// entries after the first call.
const std::string& getSettingKey(const SettingOption& option) { return keyTable().at(option); }

}  // namespace MYGAMESAPCE
