// The settings accessors on a real store: keys, flush per write, the game mode and the first run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestEnv.h"
#include "board/GameModeSource.h"
#include "data/PlayerNames.h"
#include "data/ShopConfig.h"
#include "support/AsideFiles.h"

namespace {

using namespace MYGAMESAPCE;

class SettingsTest : public DataTest {};

TEST(SettingKeys, EveryOptionHasItsKeyAndNothingElseDoes) {
    EXPECT_EQ(getSettingKey(SettingOption::isTouchCheck), "isTouchCheck");
    EXPECT_EQ(getSettingKey(SettingOption::maxSocreModel4), "maxSocreModel4");
    EXPECT_EQ(getSettingKey(SettingOption::todayWatchVideoRetryTimes), "todayWatchVideoRetryTimes");
    EXPECT_EQ(getSettingKey(SettingOption::rewardShowDay), "rewardShowDay");
    EXPECT_EQ(static_cast<int>(SettingOption::rewardShowDay), kSettingOptionCount - 1);
    std::set<std::string> keys;
    for (int i = 0; i < kSettingOptionCount; ++i)
        keys.insert(getSettingKey(static_cast<SettingOption>(i)));
    EXPECT_EQ(keys.size(), static_cast<size_t>(kSettingOptionCount));
    EXPECT_THROW(getSettingKey(static_cast<SettingOption>(kSettingOptionCount)), std::out_of_range);
}

// The key texts are what a stored profile is found by: a renamed or reordered key loses the
// player's data on the next start.
TEST(SettingKeys, EveryKeyTextInEnumerationOrder) {
    const std::vector<std::string> keys = {
        "isTouchCheck",      "isOpenSound",         "maxSocre",
        "numGems",           "numItem_1",           "numItem_2",
        "numItem_3",         "isFirstPlay",         "Theme",
        "ThemeUnLock",       "isRated",             "lastRemind",
        "lastPlay",          "playTimes",           "isRemoveAds",
        "lastReportGem",     "todayGems",           "gameMode",
        "maxSocreModel4",    "playerName",          "userId",
        "isNeedGuide",       "lastSignTime",        "todayWatchVideoRetryTimes",
        "isBuyTimeGift",     "isAcceptProtocol",    "numPP",
        "signDay",           "spinCount",           "goldChestNum",
        "simpleChestNum",    "simpleChestOpenTime", "taskProgressIndex",
        "gameChestNum",      "hightContinueLevel",  "spinCurTime",
        "todayShowSign",     "firtShowSign",        "loginDay",
        "numDayPP",          "loginTime",           "rewardShowDay",
    };
    ASSERT_EQ(keys.size(), static_cast<size_t>(kSettingOptionCount));
    for (int i = 0; i < kSettingOptionCount; ++i) {
        EXPECT_EQ(getSettingKey(static_cast<SettingOption>(i)), keys[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(SettingsTest, EachWriteIsOneCommittedWriteAndSurvivesReopen) {
    const auto before = writes();
    setSettingOptionBool(SettingOption::isRated, true);
    setSettingOptionInt(SettingOption::signDay, 3);
    setSettingOptionFloat(SettingOption::numDayPP, 0.25f);
    setSettingOptionString(SettingOption::loginTime, "1766482125.431");
    EXPECT_EQ(writes() - before, 4u);

    openStore();
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isRated));
    EXPECT_EQ(getSettingOptionInt(SettingOption::signDay, 0), 3);
    EXPECT_FLOAT_EQ(getSettingOptionFloat(SettingOption::numDayPP), 0.25f);
    EXPECT_EQ(getSettingOptionString(SettingOption::loginTime), "1766482125.431");
}

TEST_F(SettingsTest, AbsentEntriesReadTheirDefaults) {
    EXPECT_FALSE(getSettingOptionBool(SettingOption::isTouchCheck));
    EXPECT_EQ(getSettingOptionInt(SettingOption::hightContinueLevel, 1), 1);
    EXPECT_EQ(getSettingOptionFloat(SettingOption::numPP), 0.0f);
    EXPECT_EQ(getSettingOptionString(SettingOption::lastSignTime), "");
    EXPECT_EQ(writes(), 0u);
}

TEST_F(SettingsTest, FreshInstallProfile) {
    onFirstPlay();
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isFirstPlay));
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isOpenSound));
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isNeedGuide));
    EXPECT_EQ(getSettingOptionInt(SettingOption::Theme, 0), 1);
    EXPECT_EQ(getSettingOptionInt(SettingOption::gameMode, 5), 4);
    EXPECT_EQ(getSettingOptionString(SettingOption::ThemeUnLock), "1");
    for (SettingOption o :
         {SettingOption::numGems, SettingOption::numItem_1, SettingOption::numItem_2,
          SettingOption::numItem_3, SettingOption::gameChestNum}) {
        EXPECT_EQ(getSettingOptionInt(o, -1), 0) << getSettingKey(o);
    }
    EXPECT_EQ(getSettingOptionFloat(SettingOption::numPP),
              0.0f);  // stored as an int, read as a float
    for (const ShopConfig& row : getShopConfigs()) {
        EXPECT_TRUE(store().hasKey(row.productId)) << row.productId;
        EXPECT_EQ(getShopRecord(row.productId), 0) << row.productId;
    }
    const std::string name = getSettingOptionString(SettingOption::playerName);
    const auto& names = getPlayerNames();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // 7 profile entries, 18 shop records, 6 balances, each its own write.
    EXPECT_EQ(writes(), 31u);
    EXPECT_FALSE(store().hasKey("maxSocre"));
    EXPECT_FALSE(store().hasKey("hightContinueLevel"));
}

TEST_F(SettingsTest, SecondFirstPlayWritesNothing) {
    onFirstPlay();
    setSettingOptionInt(SettingOption::numGems, 77);
    openStore();  // the next start of the program
    onFirstPlay();
    EXPECT_EQ(writes(), 0u);
    EXPECT_EQ(getGems(), 77);
}

TEST_F(SettingsTest, CorruptStoreStartsAFreshProfile) {
    zen::UserDefault::destroyInstance();
    writeFile(storePath(), std::string(4096, '\x5a'));
    logLines_.clear();
    openStore();
    onFirstPlay();
    // One line says what happened; the damaged file is kept for a look, not deleted.
    EXPECT_EQ(logLines_.size(), 1u);
    const auto asides = zintra::test::asideFiles(storePath());
    ASSERT_EQ(asides.size(), 1u);
    EXPECT_EQ(readFile(asides[0]), std::string(4096, '\x5a'));
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isFirstPlay));
    EXPECT_EQ(getSettingOptionInt(SettingOption::Theme, 0), 1);
    openStore();
    EXPECT_EQ(getGameMode(), 4);
    EXPECT_EQ(getSettingOptionString(SettingOption::ThemeUnLock), "1");
}

TEST_F(SettingsTest, GameModeIsReadOnceAndCached) {
    EXPECT_EQ(getGameMode(), 5);  // absent
    EXPECT_EQ(gModel, 5);
    setSettingOptionInt(SettingOption::gameMode, 4);
    EXPECT_EQ(getGameMode(), 5);  // the cache holds for the process
    gModel = 0;
    EXPECT_EQ(getGameMode(), 4);
}

TEST_F(SettingsTest, BoardRulesReadTheModeThroughTheStore) {
    installGameModeSource();
    setSettingOptionInt(SettingOption::gameMode, 4);
    EXPECT_EQ(GameModeSource::get(), 4);
}

TEST_F(SettingsTest, BestScoreHasItsOwnKeyInModeFour) {
    setSettingOptionInt(SettingOption::maxSocre, 500);
    setSettingOptionInt(SettingOption::gameMode, 4);
    EXPECT_EQ(getMaxSocre(), 0);
    setMaxSocre(1200);
    EXPECT_EQ(getSettingOptionInt(SettingOption::maxSocreModel4, 0), 1200);
    EXPECT_EQ(getSettingOptionInt(SettingOption::maxSocre, 0), 500);

    gModel = 0;
    setSettingOptionInt(SettingOption::gameMode, 5);
    EXPECT_EQ(getMaxSocre(), 500);
}

TEST_F(SettingsTest, WithoutAStoredModeTheBestScoreIsTheNormalOne) {
    setSettingOptionInt(SettingOption::maxSocre, 900);
    EXPECT_EQ(getMaxSocre(), 900);
}

}  // namespace
