// The scene event table and how its events reach the host's event log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestEnv.h"
#include "platform/SceneEventLog.h"
#include "platform/SceneEventTable.h"

namespace {

using Calls = std::vector<std::string>;

// Checks the scene event table first, then what the log makes of it on the way to the host. A row
// holds three events in a fixed order, and a send picks one of them by stage: Shown takes the
// first, VideoRequested the second, VideoSucceeded the third. The table tests are plain tests
// because they only read; the sending tests need the fixture, whose fake host records each call as
// text and whose log lines are captured.
class SceneEventLogTest : public PlatformTest {};

// Comparing whole vectors pins the number of rows, 23, and their order as well as the names. The
// names are looked up as exact strings, so spellings such as "Scense" must stay as they are.
TEST(SceneEventTableTest, HoldsEveryRowInOrder) {
    EXPECT_EQ(SceneEventTable::scenes(), (Calls{"Default",
                                                "OnRandomBox",
                                                "OnLatticeCoin",
                                                "OnLatticePP",
                                                "OnLatticeTool",
                                                "OnAchievementCoin",
                                                "OnAchievementPP",
                                                "OnScenseTool",
                                                "OnScensePassCoin",
                                                "OnScensePassPP",
                                                "OnScenseRefreshTool",
                                                "OnScenseRetry",
                                                "OnScenseResume",
                                                "OnPPTask",
                                                "CheckpointsVictory",
                                                "CheckpointsFailure",
                                                "WatchDailyDoubleBonus",
                                                "WatchDailySpinRewards",
                                                "WatchDailyGoldenBoxAward",
                                                "WatchDailyOrdinaryBoxAward",
                                                "WatchUnlockedSkin",
                                                "curPPCount",
                                                "curGoldCount"}));
}

// Rows whose shape differs from their neighbours': each written out in full.
TEST(SceneEventTableTest, IrregularRowsAreExact) {
    // Flattens a row to "name,firstKey,secondKey;" per event, so a blank event shows up as ",,;"
    // and a row always reads as three groups. A missing key is visible as an empty place between
    // commas.
    auto text = [](const SceneEvents& events) {
        std::string out;
        for (const sdkEventData& e : events) {
            out += e.eventName + "," + e.firstKey + "," + e.secondKey + ";";
        }
        return out;
    };
    EXPECT_EQ(text(SceneEventTable::events("Default")), ",,;,,;,,;");
    // The third event is the one with both keys filled; the first two carry none.
    EXPECT_EQ(text(SceneEventTable::events("OnRandomBox")),
              "OnRandomBoxOpen,,;OnRandomBoxClick,,;OnRandomBoxOpenSucceed,rewardNum,rewardType;");
    EXPECT_EQ(text(SceneEventTable::events("OnLatticeTool")),
              "OnLatticeToolBoxShowWin,rewardContent,;OnLatticeToolBoxAdsShowStart,rewardContent,;"
              "OnLatticeToolBoxAdsShowSucceed,rewardContent,;");
    EXPECT_EQ(text(SceneEventTable::events("OnScenseRetry")),
              "OnScenseRetryShowWin,,;OnScenseRetryAdsShowStart,,;OnScenseRetryAdsShowSucceed,,;");
    EXPECT_EQ(text(SceneEventTable::events("OnPPTask")),
              "OnPPTaskShowWin,rewardNum,;OnPPTaskAdsShowStart,rewardNum,;"
              "OnPPTaskAdsShowSucceed,rewardNum,;");
    // Rows like this one fill only the third place, so a send for an earlier stage finds a blank
    // event.
    EXPECT_EQ(text(SceneEventTable::events("curGoldCount")), ",,;,,;curGoldCount,CoinNum,;");
    EXPECT_EQ(text(SceneEventTable::events("WatchUnlockedSkin")), ",,;,,;WatchUnlockedSkin,,;");
}

// An int is written as plain decimal and a float with exactly seven places, trailing zeros
// included. 123.45f is stored as about 123.44999695, which rounds to 123.4499969 at seven places.
TEST(SceneEventTableTest, ValuesAreDecimalOrSevenPlaceFixed) {
    EXPECT_EQ(SceneEventLog::value(12), "12");
    EXPECT_EQ(SceneEventLog::value(-3), "-3");
    EXPECT_EQ(SceneEventLog::value(0.05f), "0.0500000");
    EXPECT_EQ(SceneEventLog::value(0.5f), "0.5000000");
    EXPECT_EQ(SceneEventLog::value(1.3f), "1.3000000");
    EXPECT_EQ(SceneEventLog::value(123.45f), "123.4499969");  // the float's own digits
    EXPECT_EQ(SceneEventLog::value(0.0f), "0.0000000");
}

TEST_F(SceneEventLogTest, EventsReachTheHostWithKeysAndValues) {
    // The recorded text is the event name, then key, value, key, value, joined by bars. The third
    // event of CheckpointsVictory has the key levelNum, so the value 12 gives
    // "CheckpointsVictory|levelNum|12||".
    SceneEventLog::send("CheckpointsVictory", VideoSucceeded, SceneEventLog::value(12));
    SceneEventLog::send("OnPPTask", VideoRequested, SceneEventLog::value(0.5f));
    SceneEventLog::send("OnScenseRetry", Shown);
    SceneEventLog::send("CheckpointsFailure", Shown);  // no such event: sent with empty names
    // Coin and Tools are sent without an amount and go out with 60 and 1; PP takes the amount from
    // the caller, formatted like other floats. All three use the third event of OnRandomBox.
    SceneEventLog::randomBoxOpened(SceneEventLog::RandomBoxReward::Coin);
    SceneEventLog::randomBoxOpened(SceneEventLog::RandomBoxReward::Tools);
    SceneEventLog::randomBoxOpened(SceneEventLog::RandomBoxReward::PP, 0.05f);
    EXPECT_EQ(host_->calls,
              (Calls{"eventLog CheckpointsVictory|levelNum|12||",
                     "eventLog OnPPTaskAdsShowStart|rewardNum|0.5000000||",
                     "eventLog OnScenseRetryShowWin||||", "eventLog ||||",
                     "eventLog OnRandomBoxOpenSucceed|rewardNum|coin|rewardType|60",
                     "eventLog OnRandomBoxOpenSucceed|rewardNum|tools|rewardType|1",
                     "eventLog OnRandomBoxOpenSucceed|rewardNum|pp|rewardType|0.0500000"}));
}

// A misspelt scene is not dropped: the host still gets one call with five empty fields, and a
// single log line names the scene that was asked for.
TEST_F(SceneEventLogTest, AnUnknownSceneSendsEmptyEventsAndSaysSo) {
    SceneEventLog::send("OnScenseRetyr", Shown);
    EXPECT_EQ(host_->calls, (Calls{"eventLog ||||"}));
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("OnScenseRetyr"), std::string::npos);
}

TEST_F(SceneEventLogTest, AHeldCopyOfEventsIsLoggedAsGiven) {
    // The row is held by value, so it can be sent later without another lookup by scene name.
    SceneEvents events = SceneEventTable::events("WatchDailySpinRewards");
    SceneEventLog::send(events, VideoSucceeded, SceneEventLog::value(2.5f));
    // The first event of this row is blank, yet the value is still sent: name and key are empty
    // and 2.5000000 stays in its place.
    SceneEventLog::send(events, Shown, SceneEventLog::value(2.5f));
    EXPECT_EQ(host_->calls,
              (Calls{"eventLog WatchDailySpinRewards||2.5000000||", "eventLog ||2.5000000||"}));
}

}  // namespace
