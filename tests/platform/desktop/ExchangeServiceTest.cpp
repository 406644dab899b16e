// The local exchange service through the facade: requests, settlement at the next start, the
// request file and what never reaches a log.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DesktopHostTestEnv.h"
#include "data/Economy.h"
#include "data/SettingAccess.h"
#include "data/ShopConfig.h"
#include "engine/base/Clock.h"
#include "platform/MoxuManager.h"
#include "support/AsideFiles.h"

namespace {

using Orvane::DesktopHostOptions;
using Orvane::ExchangeService;

// Takes exchange requests from the facade to the request file and back over several simulated
// program starts. A request is recorded as redeeming; the next start settles what is still
// redeeming according to the option that start was given, and the list shows the result. Starting
// again within a test removes the old host first, so the file is all that carries over. The tests
// also check that the address stays out of the logs and that an unreadable file does not stop the
// service.
constexpr const char* kAddress = "player.one@mail.test";
constexpr const char* kNovice = "lumo-zintra-newUser-2";  // 2 dollars, Amazon

class ExchangeServiceTest : public DesktopHostTest {
protected:
    void TearDown() override {
        zen::Clock::resetNowSource();
        DesktopHostTest::TearDown();
    }
    void start(ExchangeService::Settlement settlement) {
        DesktopHostOptions options;
        options.exchange = settlement;
        install(options);
    }
    // The player can pay for the card: its price in gems and no request for it held yet.
    static void affordable(const std::string& productId) {
        for (const ShopConfig& row : MYGAMESAPCE::getShopConfigs())
            if (row.productId == productId)
                MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, row.gemPrice);
        MYGAMESAPCE::resetShopRecord(productId, 0);
    }
    std::optional<bool> request(const std::string& productId, const std::string& email = kAddress) {
        affordable(productId);
        std::optional<bool> got;
        MoxuManager::exchangePP(email, productId, [&got](bool ok) { got = ok; });
        advance(Orvane::DesktopHost::kExchangeDelay + 0.1);
        return got;
    }
    std::vector<ExchangeData> list() {
        std::optional<std::vector<ExchangeData>> got;
        MoxuManager::exchangeListAll([&got](std::vector<ExchangeData> records) { got = records; });
        advance(Orvane::DesktopHost::kExchangeDelay + 0.1);
        EXPECT_TRUE(got.has_value()) << "the list never came";
        return got.value_or(std::vector<ExchangeData>{});
    }
    std::filesystem::path file() const { return dir_ / ExchangeService::kFileName; }
    std::string read(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(ExchangeServiceTest, ARequestIsRedeemingUntilTheNextStartSettlesIt) {
    struct Case {
        ExchangeService::Settlement settlement;
        int32_t status;
    };
    for (const Case c : {Case{ExchangeService::Settlement::Success, ExchangeService::kSucceeded},
                         Case{ExchangeService::Settlement::Fail, ExchangeService::kFailed},
                         Case{ExchangeService::Settlement::Pending, ExchangeService::kRedeeming}}) {
        const char* mode = ExchangeService::settlementName(c.settlement);
        // The cases share one folder, so the request of the previous case must go before the next
        // start reads the file.
        std::filesystem::remove(file());
        // A quarter second is exact in a double, so a time cut to whole seconds on its way through
        // the file would be noticed.
        zen::Clock::setNowSource([] { return 1600000000.25; });
        start(c.settlement);
        ASSERT_EQ(request(kNovice), true) << mode;

        std::vector<ExchangeData> records = list();
        ASSERT_EQ(records.size(), 1u) << mode;
        EXPECT_EQ(records[0].taskId, kNovice);
        EXPECT_EQ(records[0].cashType, "Amazon");
        EXPECT_EQ(records[0].exchangeAmount, 2);
        EXPECT_EQ(records[0].exchangeStatus, ExchangeService::kRedeeming) << mode;
        EXPECT_DOUBLE_EQ(records[0].exchangeTime, 1600000000.25);

        start(c.settlement);  // the next run of the program
        records = list();
        ASSERT_EQ(records.size(), 1u) << mode;
        // Pending leaves the status at redeeming, so such a request is still open for a later
        // start to settle.
        EXPECT_EQ(records[0].exchangeStatus, c.status) << mode;
        EXPECT_DOUBLE_EQ(records[0].exchangeTime, 1600000000.25) << mode << ": time moved";
    }
}

TEST_F(ExchangeServiceTest, SettledRequestsStaySettledAndNewOnesJoinInOrder) {
    start(ExchangeService::Settlement::Success);
    ASSERT_EQ(request(kNovice), true);
    // The mode belongs to the start that settles, not to the one that took the request: the first
    // request was made under Success and still fails.
    start(ExchangeService::Settlement::Fail);  // settles the first as failed
    ASSERT_EQ(request("lumo-zintra-paypalShop-4"), true);
    start(ExchangeService::Settlement::Success);  // only the second was still redeeming
    const std::vector<ExchangeData> records = list();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].exchangeStatus, ExchangeService::kFailed);
    EXPECT_EQ(records[1].taskId, "lumo-zintra-paypalShop-4");
    EXPECT_EQ(records[1].cashType, "PayPal");
    EXPECT_EQ(records[1].exchangeStatus, ExchangeService::kSucceeded);
}

TEST_F(ExchangeServiceTest, RequestsTheServiceCannotHonourAreRefusedAndNotKept) {
    start(ExchangeService::Settlement::Success);
    EXPECT_EQ(request("no-such-option"), false);
    EXPECT_EQ(request(kNovice, ""), false);
    // A folder under the file's name makes the write fail, whatever rights the test runs with.
    std::filesystem::create_directories(file());  // a folder where the file must go
    EXPECT_EQ(request(kNovice), false);
    std::filesystem::remove(file());
    // The request that could not be written must not linger in memory either.
    EXPECT_TRUE(list().empty());
}

TEST_F(ExchangeServiceTest, TheAddressIsKeptInTheRequestFileOnly) {
    // Lets the most detailed lines through as well, so the search below covers them.
    zen::setMinLogLevel(zen::LogLevel::Debug);
    start(ExchangeService::Settlement::Success);
    ASSERT_EQ(request(kNovice), true);
    list();
    start(ExchangeService::Settlement::Success);
    list();
    zen::setMinLogLevel(zen::LogLevel::Info);

    // Without any lines the loop below would pass without checking anything.
    ASSERT_FALSE(logLines_.empty());
    for (const std::string& line : logLines_) {
        EXPECT_EQ(line.find("player.one"), std::string::npos) << line;
    }
    EXPECT_EQ(read(umeng::MobClickCpp::logPath()).find("player.one"), std::string::npos);
    EXPECT_NE(read(file()).find(kAddress), std::string::npos) << "the request lost its address";
}

TEST_F(ExchangeServiceTest, ADamagedFileIsKeptAsideWithOneLineAndTheServiceStartsEmpty) {
    for (const std::string& damaged :
         {std::string("{\"requests\": [{\"taskId\": "), std::string("[1, 2, 3]"),
          std::string(R"({"requests":[{"taskId":"x"}]})")}) {
        std::ofstream(file(), std::ios::binary) << damaged;
        logLines_.clear();
        start(ExchangeService::Settlement::Success);
        ASSERT_EQ(logLines_.size(), 1u) << damaged;
        const auto asides = zintra::test::asideFiles(file().string());
        ASSERT_FALSE(asides.empty());
        EXPECT_NE(logLines_[0].find(asides.back()), std::string::npos) << logLines_[0];
        EXPECT_EQ(read(asides.back()), damaged) << "and every earlier damaged copy stays";
        EXPECT_TRUE(list().empty()) << damaged;

        ASSERT_EQ(request(kNovice), true) << damaged;
        uninstall();
        logLines_.clear();
        start(ExchangeService::Settlement::Pending);
        EXPECT_TRUE(logLines_.empty()) << "the new file did not read back: " << logLines_[0];
        EXPECT_EQ(list().size(), 1u);
        std::filesystem::remove(file());
    }
}

// The record says whether the game has taken the price: not yet while the answer is on its way,
// and so once the game has charged it.
TEST_F(ExchangeServiceTest, ARecordIsUnchargedUntilTheGameHasTakenThePrice) {
    start(ExchangeService::Settlement::Pending);
    affordable(kNovice);
    std::optional<bool> got;
    MoxuManager::exchangePP(kAddress, kNovice, [&got](bool ok) { got = ok; });
    hostNow_.store(hostNow_.load() + Orvane::DesktopHost::kExchangeDelay);
    desktop_->hostThread().clockMoved();
    desktop_->hostThread().waitUntilIdle();  // recorded and answered; no frame has run
    EXPECT_EQ(nlohmann::json::parse(read(file()))["requests"][0]["charged"], false);
    advance(0.1);
    EXPECT_EQ(got, std::optional<bool>(true));
    EXPECT_EQ(MYGAMESAPCE::getGems(), 0);
    EXPECT_EQ(nlohmann::json::parse(read(file()))["requests"][0]["charged"], true);
}

// What a start makes of a request the last run recorded and never confirmed: the charge and the
// record agree afterwards, whichever moment the last run was stopped at, with one line each.
TEST_F(ExchangeServiceTest, AnUnchargedRequestIsChargedOrRemovedAtTheNextStart) {
    const ShopConfig& card = MYGAMESAPCE::getShopConfigs()[1];  // kNovice
    const int price = card.gemPrice;
    struct Case {
        const char* when;
        const char* chargedMember;  // as the file holds it; empty for a file without it
        int gems, record;           // the store as the last run left it
        int gemsAfter, recordAfter;
        bool kept;     // the request is still in the file, marked charged
        bool logged;   // one line names it
    };
    const std::vector<Case> cases = {
        {"before the answer's frame", R"(,"charged":false)", price + 5, 0, 5, 1, true, true},
        {"after the charge, before the mark", R"(,"charged":false)", 5, 1, 5, 1, true, true},
        {"with the gems gone meanwhile", R"(,"charged":false)", price - 1, 0, price - 1, 0, false,
         true},
        {"with the once-only card had already", R"(,"charged":false)", price, 2, price, 2, false,
         true},
        {"in a file from before the mark", "", 5, 1, 5, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        uninstall();
        MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, c.gems);
        MYGAMESAPCE::resetShopRecord(kNovice, c.record);
        std::ofstream(file(), std::ios::binary)
            << R"({"requests":[{"email":"a@b.test","taskId":")" << kNovice
            << R"(","cashType":"Amazon","exchangeAmount":2,"exchangeStatus":1,)"
            << R"("exchangeTime":1600000000000)" << c.chargedMember << "}]}";
        logLines_.clear();
        start(ExchangeService::Settlement::Pending);
        EXPECT_EQ(MYGAMESAPCE::getGems(), c.gemsAfter);
        EXPECT_EQ(MYGAMESAPCE::getShopRecord(kNovice), c.recordAfter);
        const nlohmann::json requests = nlohmann::json::parse(read(file()))["requests"];
        ASSERT_EQ(requests.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(requests[0].value("charged", true), true);  // absent: charged
        }
        ASSERT_EQ(logLines_.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(logLines_[0].find(kNovice), std::string::npos) << logLines_[0];
        }
    }
}

// Only what was paid for is settled: an unpaid request is decided first, so a card the gems could
// not pay for never succeeds or earns a refund.
TEST_F(ExchangeServiceTest, SettlementWaitsForTheChargeAndSkipsWhatWasRemoved) {
    MYGAMESAPCE::setSettingOptionInt(SettingOption::numGems, 0);
    std::ofstream(file(), std::ios::binary)
        << R"({"requests":[{"email":"a@b.test","taskId":")" << kNovice
        << R"(","cashType":"Amazon","exchangeAmount":2,"exchangeStatus":1,)"
        << R"("exchangeTime":1600000000000,"charged":false}]})";
    Orvane::ExchangeService waiting(dir_.string() + "/", ExchangeService::Settlement::Fail);
    EXPECT_NE(waiting.listJson().find("\"exchangeStatus\":1"), std::string::npos)
        << "settled without a charge rule";
    start(ExchangeService::Settlement::Fail);
    EXPECT_TRUE(list().empty());
}

}  // namespace
