// Reading the exchange service's list answer: defaults, units, and answers that are not usable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "platform/ExchangeData.h"

namespace {

// Feeds answer texts to listFromJson and checks the records that come back and the lines it logs.
// A usable answer keeps its records in order, with defaults for what is absent. An unusable one
// gives an empty list, and the second test counts log lines to separate quiet refusals from
// malformed answers.
TEST(ExchangeDataTest, RecordsKeepTheirOrderFieldsAndDefaults) {
    const auto list = ExchangeData::listFromJson(R"({"code":0,"data":[
        {"taskId":"t1","cashType":"paypal","exchangeAmount":10,"exchangeStatus":2,
         "exchangeTime":1600000000000},
        {"exchangeTime":1234},
        {"taskId":"t3","cashType":null,"extra":[1,2]}]})");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].taskId, "t1");
    EXPECT_EQ(list[0].cashType, "paypal");
    EXPECT_EQ(list[0].exchangeAmount, 10);
    EXPECT_EQ(list[0].exchangeStatus, 2);
    EXPECT_DOUBLE_EQ(list[0].exchangeTime, 1600000000.0);
    // Absent members take their defaults; milliseconds become seconds without truncation.
    EXPECT_EQ(list[1].taskId, "");
    EXPECT_EQ(list[1].cashType, "");
    EXPECT_EQ(list[1].exchangeAmount, 0);
    EXPECT_EQ(list[1].exchangeStatus, 0);
    EXPECT_DOUBLE_EQ(list[1].exchangeTime, 1.234);
    EXPECT_EQ(list[2].taskId, "t3");
    // An explicit null counts as absent, and the unknown member "extra" does not spoil the record.
    EXPECT_EQ(list[2].cashType, "");
    EXPECT_DOUBLE_EQ(list[2].exchangeTime, 0.0);
}

// Answers that carry no records. `logged` says whether the answer is malformed enough to report.
TEST(ExchangeDataTest, UnusableAnswersGiveNoRecords) {
    struct Case {
        const char* text;
        bool logged;
    };
    // One bad record discards the whole list, even after a good one such as "ok". The amount
    // 4294967296 is 2^32, which would wrap to 0 in 32 bits, so it must be rejected rather than
    // narrowed.
    const std::vector<Case> cases = {
        {R"({"code":1,"data":[{"taskId":"t1"}]})", false},
        {R"({"code":0})", false},
        {R"({"data":{"taskId":"t1"}})", false},
        {R"({"code":0,"data":[{"taskId":"t1"})", true},  // cut short
        {"", true},
        {"[1,2]", true},
        {R"({"code":"0","data":[]})", true},
        {R"({"code":0,"data":[{"taskId":7}]})", true},
        {R"({"code":0,"data":[{"taskId":"ok"},{"exchangeStatus":"2"}]})", true},
        {R"({"code":0,"data":[{"exchangeAmount":2.5}]})", true},
        {R"({"code":0,"data":[{"exchangeAmount":4294967296}]})", true},
        {R"({"code":0,"data":[{"exchangeTime":"1600000000000"}]})", true},
        {R"({"code":0,"data":["t1"]})", true},
        {"{\"code\":0,\"data\":[{\"taskId\":\"\xff\"}]}", true},  // not UTF-8
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        zen::setLogSink([&](zen::LogLevel, std::string_view, std::string_view message) {
            lines.emplace_back(message);
        });
        EXPECT_TRUE(ExchangeData::listFromJson(c.text).empty()) << c.text;
        EXPECT_EQ(lines.size(), c.logged ? 1u : 0u) << c.text;
        // The sink holds a reference to this iteration's lines, so it has to go before they are
        // destroyed.
        zen::setLogSink({});
    }
}

}  // namespace
