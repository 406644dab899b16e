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
        std::filesystem::remove(file());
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
        EXPECT_EQ(records[0].exchangeStatus, c.status) << mode;
        EXPECT_DOUBLE_EQ(records[0].exchangeTime, 1600000000.25) << mode << ": time moved";
    }
}

TEST_F(ExchangeServiceTest, SettledRequestsStaySettledAndNewOnesJoinInOrder) {
    start(ExchangeService::Settlement::Success);
    ASSERT_EQ(request(kNovice), true);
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
    std::filesystem::create_directories(file());  // a folder where the file must go
    EXPECT_EQ(request(kNovice), false);
    std::filesystem::remove(file());
    EXPECT_TRUE(list().empty());
}

TEST_F(ExchangeServiceTest, TheAddressIsKeptInTheRequestFileOnly) {
    zen::setMinLogLevel(zen::LogLevel::Debug);
    start(ExchangeService::Settlement::Success);
    ASSERT_EQ(request(kNovice), true);
    list();
    start(ExchangeService::Settlement::Success);
    list();
    zen::setMinLogLevel(zen::LogLevel::Info);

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

}  // namespace
