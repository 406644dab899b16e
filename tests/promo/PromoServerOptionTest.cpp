// The --promo-server flag: which addresses it takes, how it hands them on, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "promo/AppsManager.h"
#include "promo/PromoServerOption.h"

namespace {

class PromoServerOptionTest : public ::testing::Test {
protected:
    void SetUp() override { before_ = AppsManager::getInstance()->getServerBase(); }
    void TearDown() override {
        AppsManager::getInstance()->setServerBase(before_);
        zen::Director::getInstance()->reset();
    }
    std::string before_;
};

TEST_F(PromoServerOptionTest, AcceptsHttpAddressesWithAHostInAnyCaseOfScheme) {
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"http://promo.example.org", "http://promo.example.org"},
        {"HTTP://HOST", "http://HOST"},
        {"Https://promo.example.org:8443/base/", "https://promo.example.org:8443/base/"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://[::1]:8080/x", "http://[::1]:8080/x"},
        {"http://localhost", "http://localhost"},
    };
    for (const auto& c : cases) {
        std::string problem;
        const std::optional<std::string> used = PromoServerOption::checkAddress(c.given, problem);
        ASSERT_TRUE(used) << c.given << ": " << problem;
        EXPECT_EQ(*used, c.used);
    }
}

TEST_F(PromoServerOptionTest, RefusesAddressesWithoutAHostOrThatAreNotWebAddresses) {
    for (const char* given :
         {"http://", "https:///path", "http://:8080", "http://host:0", "http://host:99999",
          "http://host:", "http://host:80x", "ftp://host", "httpx://host", "host.example.org",
          "://host", "http://ho st", "http://host/pa th", "http://-host", "http://a..b",
          "http://user:secret@host", "http://host/?q=1", "http://host#top", "http://[::1",
          "http://ho_st", ""}) {
        std::string problem;
        EXPECT_FALSE(PromoServerOption::checkAddress(given, problem)) << given;
        EXPECT_FALSE(problem.empty()) << given;
    }
}

TEST_F(PromoServerOptionTest, TakesTheFlagOutOfTheArgumentsAndSetsTheCatalogueServer) {
    std::vector<std::string> args{"--pp", "on", "--promo-server", "HTTP://Promo.Example.org/",
                                  "--seed", "3"};
    std::string error;
    ASSERT_TRUE(PromoServerOption::take(args, error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"--pp", "on", "--seed", "3"}));
    EXPECT_EQ(AppsManager::getInstance()->getServerBase(), "http://Promo.Example.org");
}

TEST_F(PromoServerOptionTest, ABadValueIsAnErrorNamingItAndLeavesTheServerAlone) {
    const std::string before = AppsManager::getInstance()->getServerBase();
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{"--promo-server", "http://"},
          std::vector<std::string>{"--promo-server"},
          std::vector<std::string>{"--promo-server", "http://a.org", "--promo-server",
                                   "http://b.org"}}) {
        std::vector<std::string> args = given;
        std::string error;
        EXPECT_FALSE(PromoServerOption::take(args, error)) << given.size();
        EXPECT_NE(error.find("--promo-server"), std::string::npos) << error;
        EXPECT_EQ(AppsManager::getInstance()->getServerBase(), before);
    }
    std::vector<std::string> args{"--promo-server", "http://"};
    std::string error;
    PromoServerOption::take(args, error);
    EXPECT_NE(error.find("http://"), std::string::npos) << error;
    EXPECT_NE(error.find("host"), std::string::npos) << error;
}

}  // namespace
