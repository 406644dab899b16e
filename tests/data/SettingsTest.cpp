// The settings accessors on a real store: keys, flush per write, the game mode and the first run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "DataTestEnv.h"
#include "board/GameModeSource.h"
#include "data/PlayerNames.h"
#include "data/SaveFile.h"
#include "data/ShopConfig.h"
#include "engine/core/Director.h"
#include "support/AsideFiles.h"

namespace {

using namespace MYGAMESAPCE;

// Runs the settings accessors against a store opened by the fixture, so each check covers the
// accessor, the key text and the saved value together. The two key tests need no store and use
// plain TEST. The others set values, often call openStore() to act as the next program start, and
// read back. writes() counts from the latest opening, which is how the tests see redundant writes.
// The game mode is also cached in the global gModel, so a test that changes the stored mode after
// a read sets gModel to 0 first.
class SettingsTest : public DataTest {};

TEST(SettingKeys, EveryOptionHasItsKeyAndNothingElseDoes) {
    EXPECT_EQ(getSettingKey(SettingOption::isTouchCheck), "isTouchCheck");
    EXPECT_EQ(getSettingKey(SettingOption::maxSocreModel4), "maxSocreModel4");
    EXPECT_EQ(getSettingKey(SettingOption::todayWatchVideoRetryTimes), "todayWatchVideoRetryTimes");
    EXPECT_EQ(getSettingKey(SettingOption::rewardShowDay), "rewardShowDay");
    // Ties the count to the enumeration: with 42 options the last one must have the value 41. An
    // option added after it without raising the count fails here.
    EXPECT_EQ(static_cast<int>(SettingOption::rewardShowDay), kSettingOptionCount - 1);
    std::set<std::string> keys;
    for (int i = 0; i < kSettingOptionCount; ++i)
        keys.insert(getSettingKey(static_cast<SettingOption>(i)));
    // A set drops duplicates, so the sizes match only if no two options share a key.
    EXPECT_EQ(keys.size(), static_cast<size_t>(kSettingOptionCount));
    // The first value past the end must throw, not return some key.
    EXPECT_THROW(getSettingKey(static_cast<SettingOption>(kSettingOptionCount)), std::out_of_range);
}

// The key texts are what a stored profile is found by: a renamed or reordered key loses the
// player's data on the next start.
TEST(SettingKeys, EveryKeyTextInEnumerationOrder) {
    // The spelling is part of the stored format, so texts such as "maxSocre" and "firtShowSign"
    // must stay letter for letter as they are.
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
    // Stops the test on a mismatch, because the loop below indexes the list by option number and
    // would run past the end of a shorter one.
    ASSERT_EQ(keys.size(), static_cast<size_t>(kSettingOptionCount));
    for (int i = 0; i < kSettingOptionCount; ++i) {
        EXPECT_EQ(getSettingKey(static_cast<SettingOption>(i)), keys[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(SettingsTest, EachWriteIsOneCommittedWriteAndSurvivesReopen) {
    // Taken as a baseline, so that only the four setters below are counted, one write for each.
    const auto before = writes();
    setSettingOptionBool(SettingOption::isRated, true);
    setSettingOptionInt(SettingOption::signDay, 3);
    setSettingOptionFloat(SettingOption::numDayPP, 0.25f);
    setSettingOptionString(SettingOption::loginTime, "1766482125.431");
    EXPECT_EQ(writes() - before, 4u);

    // Reopening makes the reads below depend on what reached the file, not on values still held in
    // memory.
    openStore();
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isRated));
    EXPECT_EQ(getSettingOptionInt(SettingOption::signDay, 0), 3);
    EXPECT_FLOAT_EQ(getSettingOptionFloat(SettingOption::numDayPP), 0.25f);
    EXPECT_EQ(getSettingOptionString(SettingOption::loginTime), "1766482125.431");
}

TEST_F(SettingsTest, AbsentEntriesReadTheirDefaults) {
    EXPECT_FALSE(getSettingOptionBool(SettingOption::isTouchCheck));
    // The caller supplies the default for an int. The 1 comes back because nothing is stored.
    EXPECT_EQ(getSettingOptionInt(SettingOption::hightContinueLevel, 1), 1);
    EXPECT_EQ(getSettingOptionFloat(SettingOption::numPP), 0.0f);
    EXPECT_EQ(getSettingOptionString(SettingOption::lastSignTime), "");
    // Reading a default must not store it, or a mere look at a setting would create the entry.
    EXPECT_EQ(writes(), 0u);
}

TEST_F(SettingsTest, FreshInstallProfile) {
    onFirstPlay();
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isFirstPlay));
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isOpenSound));
    EXPECT_TRUE(getSettingOptionBool(SettingOption::isNeedGuide));
    EXPECT_EQ(getSettingOptionInt(SettingOption::Theme, 0), 1);
    // The default passed here is 5, so a result of 4 can only come from a stored entry. Theme
    // above uses 0 against 1 in the same way.
    EXPECT_EQ(getSettingOptionInt(SettingOption::gameMode, 5), 4);
    EXPECT_EQ(getSettingOptionString(SettingOption::ThemeUnLock), "1");
    // These five and numPP below are the six balances in the write count. The default of -1 tells
    // a stored 0 from an absent entry.
    for (SettingOption o :
         {SettingOption::numGems, SettingOption::numItem_1, SettingOption::numItem_2,
          SettingOption::numItem_3, SettingOption::gameChestNum}) {
        EXPECT_EQ(getSettingOptionInt(o, -1), 0) << getSettingKey(o);
    }
    EXPECT_EQ(getSettingOptionFloat(SettingOption::numPP),
              0.0f);  // stored as an int, read as a float
    for (const ShopConfig& row : getShopConfigs()) {
        // The key is checked apart from the value, to show that the zero record is really stored.
        EXPECT_TRUE(store().hasKey(row.productId)) << row.productId;
        EXPECT_EQ(getShopRecord(row.productId), 0) << row.productId;
    }
    // Which name is chosen is not fixed, so the test only asks that it comes from the list.
    const std::string name = getSettingOptionString(SettingOption::playerName);
    const auto& names = getPlayerNames();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // 7 profile entries, 18 shop records, 6 balances, committed together.
    EXPECT_EQ(writes(), 31u);
    // The best score and the highest level are left out of the fresh profile, so their readers
    // fall back to their defaults until something is earned.
    EXPECT_FALSE(store().hasKey("maxSocre"));
    EXPECT_FALSE(store().hasKey("hightContinueLevel"));
}

TEST_F(SettingsTest, SecondFirstPlayWritesNothing) {
    onFirstPlay();
    // A balance unlike the initial 0, so a second initialisation would show as a lost 77.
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
    // Zero means "not read yet": the next getGameMode() goes back to the store and finds the 4
    // written above.
    gModel = 0;
    EXPECT_EQ(getGameMode(), 4);
}

TEST_F(SettingsTest, BoardRulesReadTheModeThroughTheStore) {
    installGameModeSource();
    // Stored before the first read, because that read fixes the cached mode.
    setSettingOptionInt(SettingOption::gameMode, 4);
    EXPECT_EQ(GameModeSource::get(), 4);
}

TEST_F(SettingsTest, BestScoreHasItsOwnKeyInModeFour) {
    setSettingOptionInt(SettingOption::maxSocre, 500);
    setSettingOptionInt(SettingOption::gameMode, 4);
    // Mode 4 looks under maxSocreModel4, which is still absent, so the 500 under maxSocre must not
    // show through.
    EXPECT_EQ(getMaxSocre(), 0);
    setMaxSocre(1200);
    EXPECT_EQ(getSettingOptionInt(SettingOption::maxSocreModel4, 0), 1200);
    EXPECT_EQ(getSettingOptionInt(SettingOption::maxSocre, 0), 500);

    // Without this the cached 4 would hide the new mode, and getMaxSocre() would return 1200
    // instead of 500.
    gModel = 0;
    setSettingOptionInt(SettingOption::gameMode, 5);
    EXPECT_EQ(getMaxSocre(), 500);
}

TEST_F(SettingsTest, WithoutAStoredModeTheBestScoreIsTheNormalOne) {
    setSettingOptionInt(SettingOption::maxSocre, 900);
    // An absent mode reads as 5, and that mode uses the plain maxSocre key.
    EXPECT_EQ(getMaxSocre(), 900);
}

// Raw SQL on the store file, as another process would run it.
struct OtherProcess {
    explicit OtherProcess(const std::string& file) { sqlite3_open(file.c_str(), &db); }
    ~OtherProcess() { sqlite3_close_v2(db); }
    bool run(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == 0; }
    // The first column of the first row, "" when there is none.
    std::string text(const std::string& sql) {
        sqlite3_stmt* q = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW && sqlite3_column_text(q, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        return out;
    }
    sqlite3* db = nullptr;
};

// A first start killed at any moment leaves the whole starting profile or none of it, never a
// profile that says it is complete and lacks its balances.
TEST_F(SettingsTest, AFirstStartKilledAtAnyMomentLeavesTheWholeProfileOrNone) {
    zen::UserDefault::destroyInstance();  // the children open their own
    // Starts a first run in a child and kills it `after` the start of onFirstPlay; without
    // `after`, lets it finish and sets `took` to how long onFirstPlay ran. Returns the rows the
    // store holds then, or -1 when the store is damaged.
    auto firstRun = [&](const std::string& folder, std::optional<std::chrono::microseconds> after,
                        std::chrono::microseconds* took = nullptr) -> int {
        std::filesystem::create_directories(folder);
        const std::string file = folder + "/UserDefault.sqlite";
        int signals[2];
        if (::pipe(signals) != 0) return -2;
        const pid_t child = ::fork();
        if (child == 0) {
            zen::UserDefault::openInstanceAt(file);
            (void)!::write(signals[1], "s", 1);
            onFirstPlay();
            (void)!::write(signals[1], "e", 1);
            _exit(0);
        }
        char byte = 0;
        (void)!::read(signals[0], &byte, 1);
        const auto started = std::chrono::steady_clock::now();
        if (after) {
            std::this_thread::sleep_for(*after);
            ::kill(child, SIGKILL);
        } else {
            (void)!::read(signals[0], &byte, 1);
            *took = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - started);
        }
        ::close(signals[0]);
        ::close(signals[1]);
        int status = 0;
        ::waitpid(child, &status, 0);
        OtherProcess look(file);
        if (look.text("PRAGMA integrity_check") != "ok") return -1;
        const std::string rows = look.text("SELECT count(*) FROM settings");
        return rows.empty() ? 0 : std::stoi(rows);
    };
    std::chrono::microseconds took{};
    const int whole = firstRun(path("whole"), std::nullopt, &took);
    ASSERT_EQ(whole, 31);
    // Kills spread over the time a whole first run takes, and a little beyond.
    constexpr int kKills = 24;
    for (int i = 0; i < kKills; ++i) {
        const int rows = firstRun(path("killed-" + std::to_string(i)), took * i / (kKills - 4));
        EXPECT_TRUE(rows == 0 || rows == whole) << "kill " << i << " left " << rows << " rows";
    }
}

// The player's profile, as an earlier run left it in the store.
void writePlayersProfile() {
    setSettingOptionBool(SettingOption::isFirstPlay, true);
    setSettingOptionInt(SettingOption::gameMode, 4);
    setSettingOptionInt(SettingOption::numGems, 11392);
    setSettingOptionString(SettingOption::playerName, "Sovi");
}

// Another process holds the store exclusively at start: no starting profile is written, the
// save is left alone, and the retries read the player's profile as soon as the lock is gone.
TEST_F(SettingsTest, AStoreLockedAtStartGetsNoStartingProfileAndIsReadOnceFree) {
    writePlayersProfile();
    zen::UserDefault::destroyInstance();
    auto holder = std::make_unique<OtherProcess>(storePath());
    ASSERT_TRUE(holder->run("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;"));
    openStore();
    onFirstPlay();
    EXPECT_FALSE(isProgressLoaded());
    EXPECT_EQ(getGems(), 0);
    EXPECT_EQ(getGameMode(), 5);
    EXPECT_EQ(gModel, 0) << "an unknown mode is not kept";
    gemsAdd(50, 0);
    EXPECT_FALSE(isDataExist());
    EXPECT_FALSE(writeSaveData(LevelData{}));

    zen::Director* director = zen::Director::getInstance();
    startStoreRetries();
    director->advance(1.0);
    EXPECT_FALSE(isProgressLoaded());
    holder.reset();
    director->advance(kStoreRetryInterval);
    EXPECT_TRUE(isProgressLoaded());
    EXPECT_EQ(getGems(), 11392);
    EXPECT_EQ(getPlayerName(), "Sovi");
    EXPECT_EQ(getGameMode(), 4);
    gemsAdd(10, 0);
    director->reset();

    openStore();  // the next start
    EXPECT_EQ(getGems(), 11402);
    EXPECT_EQ(getPlayerName(), "Sovi");
}

// A write another process's lock holds back reaches the disk with the next retry, with no
// further write to carry it.
TEST_F(SettingsTest, AWriteALockHeldBackReachesTheDiskOnTheNextRetry) {
    writePlayersProfile();
    OtherProcess holder(storePath());
    ASSERT_TRUE(holder.run("BEGIN IMMEDIATE"));
    setSettingOptionInt(SettingOption::numGems, 11500);
    EXPECT_EQ(getGems(), 11500);
    ASSERT_TRUE(holder.run("COMMIT"));

    zen::Director* director = zen::Director::getInstance();
    startStoreRetries();
    director->advance(kStoreRetryInterval);
    director->reset();
    EXPECT_EQ(holder.text("SELECT value FROM settings WHERE key = 'numGems'"), "11500");
}

}  // namespace
