// Economy rules: balances, boosters, PP, themes, names, shop records and the random helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DataTestEnv.h"
#include "data/AnalyticsSink.h"
#include "data/PlayerNames.h"
#include "data/ShopConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/ResetHooks.h"

namespace {

using namespace MYGAMESAPCE;

// Notes each report as "bonus GEMS SOURCE".
class RecordingSink : public AnalyticsSink {
public:
    // The stream's default six significant digits shape the text: 50.0 prints as "50" and 261450.0
    // as "261450", but 1575000.0 would print as "1.575e+06". Expected strings have to follow that.
    void bonus(double coin, int source) override {
        std::ostringstream line;
        line << "bonus " << coin << " " << source;
        reports.push_back(line.str());
    }
    std::vector<std::string> reports;
};

// Puts a recording sink in place around each test. GoogleTest builds a new fixture object per
// test, so the reports start empty every time.
class EconomyTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        AnalyticsSink::install(&sink_);
    }
    // The sink is taken out first because `sink_` dies with the fixture, and the installed pointer
    // must not outlive it.
    void TearDown() override {
        AnalyticsSink::install(nullptr);
        DataTest::TearDown();
    }
    const std::vector<std::string>& analyticsReports() const { return sink_.reports; }

private:
    RecordingSink sink_;
};

TEST_F(EconomyTest, GemsAddCountsTodayAndReportsOnlyWithASource) {
    onFirstPlay();
    // The baseline is taken after onFirstPlay, whose own writes would otherwise be counted with
    // those of gemsAdd.
    const auto before = writes();
    gemsAdd(50, 0);
    // Two entries change, the balance and today's total, at one write each.
    EXPECT_EQ(writes() - before, 2u);
    EXPECT_EQ(getGems(), 50);
    EXPECT_EQ(getSettingOptionInt(SettingOption::todayGems, 0), 50);
    EXPECT_TRUE(analyticsReports().empty());

    gemsAdd(50, 3);
    EXPECT_EQ(getGems(), 100);
    EXPECT_EQ(getSettingOptionInt(SettingOption::todayGems, 0), 100);
    // The list holds just the second call, since source 0 reported nothing.
    EXPECT_EQ(analyticsReports(), std::vector<std::string>{"bonus 50 3"});

    gemsReduce(130);  // callers check the balance; no floor here
    EXPECT_EQ(getGems(), -30);
    // Spending touches the balance alone: 100 - 130 gives -30, while today's total stays at the
    // 100 earned.
    EXPECT_EQ(getSettingOptionInt(SettingOption::todayGems, 0), 100);
}

TEST_F(EconomyTest, BoosterPricesAndCounts) {
    EXPECT_EQ(getItemPrice(SettingOption::numItem_1), 10);
    EXPECT_EQ(getItemPrice(SettingOption::numItem_2), 15);
    EXPECT_EQ(getItemPrice(SettingOption::numItem_3), 10);
    // An option that is no booster throws instead of returning a price such as 0, which a caller
    // could take for free.
    EXPECT_THROW(getItemPrice(SettingOption::numGems), std::out_of_range);
    // No first-run profile is written here, so the count starts from an absent entry read as 0: 0
    // + 3 - 1 = 2.
    addItemNum(SettingOption::numItem_2, 3);
    addItemNum(SettingOption::numItem_2, -1);
    EXPECT_EQ(getSettingOptionInt(SettingOption::numItem_2, 0), 2);
    EXPECT_EQ(getItemIcon(3), "resource/main_ui_prop_hammer.png");
    EXPECT_EQ(getItemIcon(4), "");
}

TEST_F(EconomyTest, PPBalanceAndCeiling) {
    onFirstPlay();
    EXPECT_EQ(getPPNums(), 0.0f);
    // 139.9 lies just under the ceiling and the next 0.1 reaches it. The sum is compared with
    // EXPECT_FLOAT_EQ because neither value is exact in a float.
    addPPNums(139.9f);
    EXPECT_TRUE(isCanGetPP());
    addPPNums(0.1f);
    EXPECT_FLOAT_EQ(getPPNums(), 140.0f);
    EXPECT_FALSE(isCanGetPP());
    EXPECT_EQ(getRewardPPWeihgt(), 65);
    EXPECT_EQ(getRewardCoinWeihgt(), 35);
    EXPECT_FALSE(getIsTurnPP());
    setIsTurnPP(true);
    EXPECT_TRUE(getIsTurnPP());
}

TEST_F(EconomyTest, RandomPPStaysInItsHalfOpenRange) {
    // Both start on the far side of the range, so the first draw replaces them whatever it is.
    float low = 2.f, high = 0.f;
    for (int i = 0; i < 20000; ++i) {
        const float x = getRandomPPNum();
        low = std::min(low, x);
        high = std::max(high, x);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LT(high, 1.5f);
    // With evenly spread draws, 0.80 to 0.81 is 0.01 / 0.7, about 1.4% of the range, so some 285
    // of 20000 draws should land there. A miss means the range is cut short, not bad luck.
    EXPECT_LT(low, 0.81f);  // the whole range is used
    EXPECT_GT(high, 1.49f);
}

TEST_F(EconomyTest, ChestsAddUp) {
    addGameChestNum(2);
    addGameChestNum(3);
    EXPECT_EQ(getGameChestNum(), 5);
}

TEST_F(EconomyTest, ThemesUnlockAfterFiveVideos) {
    onFirstPlay();
    EXPECT_TRUE(getIsThemeUnlock(1));
    EXPECT_FALSE(getIsThemeUnlock(2));
    // The call stores the count it is given and does not add to it: 4 and then 5 leaves 5, not 9.
    setThemVideoNum(3, 4);
    EXPECT_FALSE(IsCanThemeUnlock(3));
    setThemVideoNum(3, 5);
    EXPECT_TRUE(IsCanThemeUnlock(3));
    EXPECT_EQ(getStoredInt("themeVideo_3"), 5);

    // Unlocking appends the theme's digit to the stored string, "1" becoming "13", and also makes
    // that theme the current one.
    setThemeUnlock(3);
    EXPECT_EQ(getSettingOptionString(SettingOption::ThemeUnLock), "13");
    EXPECT_EQ(getSettingOptionInt(SettingOption::Theme, 0), 3);
    EXPECT_TRUE(getIsThemeUnlock(3));
    setThemeUnlock(3);  // a repeated digit is kept
    EXPECT_EQ(getSettingOptionString(SettingOption::ThemeUnLock), "133");
}

// The unlocked list gets its "1" from onFirstPlay, so before that even theme 1 counts as locked.
TEST_F(EconomyTest, NoThemeIsUnlockedWithoutAProfile) { EXPECT_FALSE(getIsThemeUnlock(1)); }

TEST_F(EconomyTest, PlayerNameIsDrawnOnceAndKept) {
    // Nothing is stored yet, so this first call has to draw a name and save it. The later call
    // must find the saved one without a further write.
    const std::string name = getPlayerName();
    const auto& names = getPlayerNames();
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    EXPECT_EQ(getSettingOptionString(SettingOption::playerName), name);
    const auto before = writes();
    EXPECT_EQ(getPlayerName(), name);
    EXPECT_EQ(writes(), before);
    setPlayerName("Zed");
    EXPECT_EQ(getPlayerName(), "Zed");
}

TEST(PlayerNames, FixedListOfDistinctNames) {
    const auto& names = getPlayerNames();
    EXPECT_EQ(names.front(), "Ouwiw");
    EXPECT_EQ(names[100], "Ocheesou");
    EXPECT_EQ(names.back(), "Ofehe");
    // Sorting brings equal names next to each other, where adjacent_find sees them. It works on
    // views so that the list itself keeps its order.
    std::vector<std::string_view> sorted(names.begin(), names.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(ShopTable, RowsAsPublished) {
    const auto& rows = getShopConfigs();
    ASSERT_EQ(rows.size(), 18u);
    EXPECT_EQ(rows[0].productId, "lumo-zintra-newUser-1");
    EXPECT_EQ(rows[5].gemPrice, 1575000);
    EXPECT_EQ(rows[8].productId, "lumo-zintra-googleShop-6");
    EXPECT_EQ(rows[8].dollarValue, 100);
    EXPECT_EQ(rows[8].gemPrice, 189000);
    EXPECT_EQ(rows[8].needChests, 4240);
    EXPECT_EQ(rows[8].needLoginDays, 180);
    EXPECT_EQ(rows[17].productId, "lumo-zintra-steamShop-6");
    EXPECT_EQ(rows[17].cardType, 4);
    // The first three rows, and no others, are the new-user offers.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].isNewUser, i < 3) << i;
    EXPECT_EQ(getShopCardName(2), "PayPal");
    EXPECT_EQ(getShopCardIcon(0), "resource/mall_once_amazon_cion.png");
    EXPECT_EQ(getShopCardIcon(5), "");
}

TEST_F(EconomyTest, ShopRecordsOnlyForTableRows) {
    onFirstPlay();
    EXPECT_EQ(getShopRecord("lumo-zintra-newUser-1"), 0);
    // Despite its name, the call stores the value passed in, here 1, and does not clear the
    // record.
    resetShopRecord("lumo-zintra-newUser-1", 1);
    EXPECT_EQ(getShopRecord("lumo-zintra-newUser-1"), 1);
    resetShopRecord("lumo-zintra-unknown", 2);  // written, but not a row
    EXPECT_EQ(getStoredInt("lumo-zintra-unknown"), 2);
    EXPECT_EQ(getShopRecord("lumo-zintra-unknown"), 0);
    EXPECT_EQ(getShopRecord("lumo-zintra-newUser"), 0);  // whole texts only

    // The answer must agree with the isNewUser column for every row. The made-up fourth offer
    // below shares the new-user prefix and is still refused, so matching on the prefix would not
    // do.
    for (const ShopConfig& row : getShopConfigs()) {
        EXPECT_EQ(getIsGreenHands(row.productId), row.isNewUser) << row.productId;
    }
    EXPECT_FALSE(getIsGreenHands("lumo-zintra-newUser-4"));
}

TEST_F(EconomyTest, WeightedDrawFollowsTheWeights) {
    std::vector<int> pool;
    // A value goes into the pool as many times as its weight, so 65 + 35 gives 100 entries.
    // Weights of 0 and -5 add none, which is why 3 and 4 can never be drawn.
    addWeightVt(pool, 1, 65);
    addWeightVt(pool, 2, 35);
    addWeightVt(pool, 3, 0);
    addWeightVt(pool, 4, -5);
    ASSERT_EQ(pool.size(), 100u);
    int ones = 0;
    const int tries = 20000;
    for (int i = 0; i < tries; ++i) {
        const int v = randIntVt(pool);
        ASSERT_TRUE(v == 1 || v == 2);
        ones += v == 1;
    }
    // The standard deviation of the share is sqrt(0.65 * 0.35 / 20000), about 0.0034, so the
    // tolerance is over four of them and a chance failure is very rare.
    EXPECT_NEAR(static_cast<double>(ones) / tries, 0.65, 0.015);
    std::vector<int> empty;
    EXPECT_EQ(randIntVt(empty), -1);
}

TEST_F(EconomyTest, DistinctIntegers) {
    // Ten distinct values out of ten must be the whole range with both ends included. Sorting
    // removes the random order before comparing.
    std::vector<int> all = myRandomInt(0, 9, 10);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Eleven distinct values cannot come from ten, so the result is empty, not a shorter list. A
    // reversed range and a count of 0 give the same.
    EXPECT_TRUE(myRandomInt(0, 9, 11).empty());
    EXPECT_TRUE(myRandomInt(5, 4, 1).empty());
    EXPECT_TRUE(myRandomInt(0, 9, 0).empty());
    const std::vector<int> three = myRandomInt(10, 12, 3);
    EXPECT_EQ(std::set<int>(three.begin(), three.end()), (std::set<int>{10, 11, 12}));
}

TEST_F(EconomyTest, LocalTimeComesFromTheClockToTheMillisecond) {
    // The fourth decimal tells cutting from rounding: .4319 must become .431, where rounding would
    // give .432.
    zen::Clock::setNowSource([] { return 1766482125.4319; });
    EXPECT_DOUBLE_EQ(getCurrentLocalTime(), 1766482125.431);
    // The source is shared by the whole process, so it is put back for later tests. The check
    // above is an EXPECT, which lets a failure still reach this line.
    zen::Clock::resetNowSource();
}

// An accepted gift-card request is charged by its card's record and the balance.
TEST_F(EconomyTest, ChargingAnExchangeTakesThePriceAndSetsTheRecordOrRefuses) {
    const ShopConfig& card = getShopConfigs()[1];
    const int price = card.gemPrice;
    // The state before the charge, the expected outcome and the state after it. Any outcome but
    // Charged must leave both record and balance as they were.
    struct Case {
        const char* productId;
        int record, gems;
        ExchangeCharge outcome;
        int recordAfter, gemsAfter;
    };
    // An exact balance is enough and ends at 0, while one gem less is refused. Record 1 answers
    // AlreadyPending, so a repeated request is not charged twice. Record 2 and an unknown product
    // are refused although the gems would suffice.
    const std::vector<Case> cases = {
        {card.productId.c_str(), 0, price, ExchangeCharge::Charged, 1, 0},
        {card.productId.c_str(), 0, price + 7, ExchangeCharge::Charged, 1, 7},
        {card.productId.c_str(), 0, price - 1, ExchangeCharge::Refused, 0, price - 1},
        {card.productId.c_str(), 1, price, ExchangeCharge::AlreadyPending, 1, price},
        {card.productId.c_str(), 2, price, ExchangeCharge::Refused, 2, price},
        {"lumo-zintra-unknown", 0, price, ExchangeCharge::Refused, 0, price},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.productId) + " record " + std::to_string(c.record) + " gems " +
                     std::to_string(c.gems));
        // Both entries are written afresh, so no case depends on what the one before it left.
        setStoredInt(c.productId, c.record);
        setSettingOptionInt(SettingOption::numGems, c.gems);
        EXPECT_EQ(chargeExchange(c.productId), c.outcome);
        EXPECT_EQ(getStoredInt(c.productId, 0), c.recordAfter);
        EXPECT_EQ(getGems(), c.gemsAfter);
        // The note must be empty after every outcome, or the next run would find a change to
        // complete.
        EXPECT_EQ(getStoredString(kChangeNoteKey), "");
    }
}

TEST_F(EconomyTest, RefundingAnExchangeGivesThePriceBackAsARewardAndClearsTheRecord) {
    const ShopConfig& card = getShopConfigs()[4];
    resetShopRecord(card.productId, 1);
    // Different starting values for balance and today's total show up a mix-up of the two: they
    // must end at 261460 and 261453.
    setSettingOptionInt(SettingOption::numGems, 10);
    setSettingOptionInt(SettingOption::todayGems, 3);
    EXPECT_TRUE(refundExchange(card.productId));
    EXPECT_EQ(getGems(), 10 + card.gemPrice);
    EXPECT_EQ(getSettingOptionInt(SettingOption::todayGems, 0), 3 + card.gemPrice);
    EXPECT_EQ(getShopRecord(card.productId), 0);
    EXPECT_EQ(analyticsReports(), std::vector<std::string>{"bonus 261450 3"});

    // An unknown product has no price to give back, so the call fails and the balance stays.
    EXPECT_FALSE(refundExchange("lumo-zintra-unknown"));
    EXPECT_EQ(getGems(), 10 + card.gemPrice);
}

// A kill can fall between any two writes of a charge; the next run completes it from its note
// before the balance is read, so the price and the record never disagree.
TEST_F(EconomyTest, AChangeAKillCutShortIsCompletedByTheNextRunsFirstRead) {
    const std::string card = getShopConfigs()[0].productId;
    // One line per changed entry: key, value before, value after, split by tabs. Here the gems go
    // from 100 to 80 and the card's record from 0 to 1.
    const std::string note = "numGems\t100\t80\n" + card + "\t0\t1\n";
    struct Case {
        const char* killed;
        std::string note;
        int gems, record;  // as the kill left them
        int gemsAfter, recordAfter;
        size_t lines;
    };
    // An entry still at its old value is moved to the new one, and one already there stays. Gems
    // at 150 match neither, so they are kept while the record still goes to 1. A note that cannot
    // be parsed changes nothing but is logged and emptied.
    const std::vector<Case> cases = {
        {"after the note", note, 100, 0, 80, 1, 1},
        {"after the gems", note, 80, 0, 80, 1, 1},
        {"before the note was emptied", note, 80, 1, 80, 1, 1},
        {"and the gems moved on before the note was read", note, 150, 0, 150, 1, 1},
        {"while the note was damaged", "numGems\t100\n", 100, 0, 100, 0, 1},
        {"with no change under way", "", 100, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killed);
        setStoredString(kChangeNoteKey, c.note);
        setSettingOptionInt(SettingOption::numGems, c.gems);
        setStoredInt(card, c.record);
        openStore();                // the next run
        zen::ResetHooks::runAll();  // ... knows nothing yet
        logLines_.clear();
        // This has to be the first read after the reopen, since the completion is expected to
        // happen before the balance is returned.
        EXPECT_EQ(getGems(), c.gemsAfter);
        EXPECT_EQ(getStoredInt(card, 0), c.recordAfter);
        EXPECT_EQ(getStoredString(kChangeNoteKey), "");
        EXPECT_EQ(logLines_.size(), c.lines);
    }
}

}  // namespace
