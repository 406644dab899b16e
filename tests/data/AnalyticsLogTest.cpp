// The analytics sink: one JSON line per call, in call order, with the clock's time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "DataTestEnv.h"
#include "engine/base/Clock.h"
#include "platform/MobClickCpp.h"

namespace {

class AnalyticsLogTest : public DataTest {
protected:
    void TearDown() override {
        // The time source is shared by the whole program, so a fixed clock left in place would
        // reach the tests that run later.
        zen::Clock::resetNowSource();
        DataTest::TearDown();
    }
    // The whole log is read again on each call. A line that is not valid JSON makes parse() throw,
    // which fails the test.
    std::vector<nlohmann::json> lines() {
        std::vector<nlohmann::json> out;
        std::istringstream in(readFile(umeng::MobClickCpp::logPath()));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsLogTest, EveryCallIsOneLineInOrder) {
    // The half second shows that the fraction of the time is kept.
    zen::Clock::setNowSource([] { return 1766482125.5; });
    umeng::MobClickCpp::event("Continue", "4 Color Mode");
    umeng::MobClickCpp::event("rewardVideoAds");
    umeng::MobClickCpp::startLevel("12");
    umeng::MobClickCpp::finishLevel("12");
    umeng::MobClickCpp::failLevel("13");
    umeng::MobClickCpp::use("item_2", 1, 15);
    umeng::MobClickCpp::bonus(60, 4);
    umeng::MobClickCpp::eventLog("OnRandomBoxOpenSucceed", "rewardNum", "coin", "rewardType", "60");

    const std::vector<nlohmann::json> got = lines();
    // Each entry is the call's name and its arguments in the order passed. An event without a
    // second argument has a one-element list, and 15 equals 15.0 because the JSON library compares
    // numbers by value.
    const std::vector<std::pair<std::string, nlohmann::json>> want = {
        {"event", {"Continue", "4 Color Mode"}},
        {"event", {"rewardVideoAds"}},
        {"startLevel", {"12"}},
        {"finishLevel", {"12"}},
        {"failLevel", {"13"}},
        {"use", {"item_2", 1, 15.0}},
        {"bonus", {60.0, 4}},
        {"eventLog", {"OnRandomBoxOpenSucceed", "rewardNum", "coin", "rewardType", "60"}},
    };
    // The sizes must match before the loop, which indexes got by want's positions.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i]["call"], want[i].first) << i;
        EXPECT_EQ(got[i]["args"], want[i].second) << i;
        EXPECT_DOUBLE_EQ(got[i]["time"].get<double>(), 1766482125.5) << i;
    }
}

TEST_F(AnalyticsLogTest, OddTextStaysOneParsableLine) {
    // The line break has to be escaped, or getline would cut the record in two. The byte 0xff is
    // not valid UTF-8, and the JSON library's dump throws on it by default.
    umeng::MobClickCpp::event("quote\" and\nnewline", "bad \xff byte");
    umeng::MobClickCpp::event(nullptr);
    umeng::MobClickCpp::eventLog("curPPCount", "count", nullptr, "", nullptr);
    const std::vector<nlohmann::json> got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["args"][0], "quote\" and\nnewline");
    EXPECT_EQ(got[1]["args"], nlohmann::json::array({""}));
    // Null arguments become empty strings and keep their places, so the list has five entries
    // whatever was passed.
    EXPECT_EQ(got[2]["args"], nlohmann::json::array({"curPPCount", "count", "", "", ""}));
}

TEST_F(AnalyticsLogTest, UnwritableLogIsDroppedWithOneLine) {
    // A folder at the log's path makes opening it as a file fail.
    std::filesystem::create_directories(umeng::MobClickCpp::logPath());  // a folder in its place
    // Earlier lines are dropped so that the count covers startLevel alone.
    logLines_.clear();
    umeng::MobClickCpp::startLevel("1");
    EXPECT_EQ(logLines_.size(), 1u);
}

}  // namespace
