// The analytics sink: one JSON line per call, in call order, with the clock's time; bounded,
// whole lines only, and never through a link.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "data/AnalyticsSink.h"
#include "data/DataTestEnv.h"
#include "data/Economy.h"
#include "data/ShopConfig.h"
#include "engine/base/Clock.h"
#include "platform/AnalyticsLogSink.h"
#include "platform/MobClickCpp.h"

namespace {

// Drives the static umeng::MobClickCpp calls and the economy's sink, then reads the log file back
// and compares it with what was sent. Other tests put a folder, a pipe, a link or a nearly full
// file at the log's path, or limit the file's size, before calling. What reaches the disk is read
// through lines(), and what the logger says about a drop is counted in logLines_. The clock source
// and the installed sink outlive a single test, so TearDown resets both.
class AnalyticsLogTest : public DataTest {
protected:
    // The sink and the fixed clock go before the base class takes its environment down. A sink
    // left installed would break the economy test, which expects no lines until it installs one
    // itself.
    void TearDown() override {
        AnalyticsSink::install(nullptr);
        zen::Clock::resetNowSource();
        DataTest::TearDown();
    }
    // Parses the log line by line. json::parse throws on text that is not complete JSON, so a torn
    // or badly encoded line fails the calling test even where it checks no more than the count.
    std::vector<nlohmann::json> lines() {
        std::vector<nlohmann::json> out;
        std::istringstream in(readFile(umeng::MobClickCpp::logPath()));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsLogTest, EveryCallIsOneLineInOrder) {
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
    // Expected method names and arguments, in the order of the calls above. JSON numbers compare
    // by value, so 15.0 matches whether the log holds 15 or 15.0.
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
    // Stops here on a different count, since the loop indexes got by the positions of want.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i]["call"], want[i].first) << i;
        EXPECT_EQ(got[i]["args"], want[i].second) << i;
        EXPECT_DOUBLE_EQ(got[i]["time"].get<double>(), 1766482125.5) << i;
    }
}

// The economy rules report through the sink the program installs; without it they write nothing.
TEST_F(AnalyticsLogTest, TheEconomysGrantsBecomeBonusLinesThroughTheInstalledSink) {
    MYGAMESAPCE::onFirstPlay();
    MYGAMESAPCE::gemsAdd(7, 3);
    EXPECT_TRUE(lines().empty()) << "no sink installed yet";

    AnalyticsLogSink::install();
    MYGAMESAPCE::gemsAdd(50, 3);
    MYGAMESAPCE::gemsAdd(9, 0);  // no source: not reported
    // A record of 1 gives refundExchange an exchange to undo. The refund adds the card's gemPrice
    // to the balance and is reported with source 3, like the grant of 50.
    const ShopConfig& card = MYGAMESAPCE::getShopConfigs()[4];
    MYGAMESAPCE::resetShopRecord(card.productId, 1);
    ASSERT_TRUE(MYGAMESAPCE::refundExchange(card.productId));

    const std::vector<nlohmann::json> got = lines();
    // Of the three grants and one refund, two leave a line: the 7 came before the sink was
    // installed and the 9 has source 0. All four still count in the balance checked below.
    ASSERT_EQ(got.size(), 2u);
    for (const nlohmann::json& line : got) EXPECT_EQ(line["call"], "bonus");
    EXPECT_EQ(got[0]["args"], nlohmann::json::array({50.0, 3}));
    EXPECT_EQ(got[1]["args"], nlohmann::json::array({static_cast<double>(card.gemPrice), 3}));
    EXPECT_EQ(MYGAMESAPCE::getGems(), 7 + 50 + 9 + card.gemPrice) << "the balance never waits on it";
}

TEST_F(AnalyticsLogTest, OddTextStaysOneParsableLine) {
    // The quote and newline must be escaped to stay on one line. The byte 0xff cannot occur in
    // valid UTF-8 and the parser rejects it raw, so the writer has to replace or drop it; the test
    // leaves open which.
    umeng::MobClickCpp::event("quote\" and\nnewline", "bad \xff byte");
    umeng::MobClickCpp::event(nullptr);
    // Null arguments become empty strings instead of being left out, so an eventLog line keeps its
    // five positions.
    umeng::MobClickCpp::eventLog("curPPCount", "count", nullptr, "", nullptr);
    const std::vector<nlohmann::json> got = lines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["args"][0], "quote\" and\nnewline");
    EXPECT_EQ(got[1]["args"], nlohmann::json::array({""}));
    EXPECT_EQ(got[2]["args"], nlohmann::json::array({"curPPCount", "count", "", "", ""}));
}

TEST_F(AnalyticsLogTest, UnwritableLogIsDroppedWithOneLine) {
    std::filesystem::create_directories(umeng::MobClickCpp::logPath());  // a folder in its place
    // Forgets earlier messages, so the count below covers the refused write alone.
    logLines_.clear();
    umeng::MobClickCpp::startLevel("1");
    EXPECT_EQ(logLines_.size(), 1u);
}

// A pipe nobody reads, in the log's place, would stop the game at its first line.
TEST_F(AnalyticsLogTest, APipeInTheLogsPlaceIsRefusedWithoutWaiting) {
    // Opening a pipe for writing normally blocks until a reader opens it. A logger that did so
    // would hang this test instead of failing an assertion.
    ASSERT_EQ(::mkfifo(umeng::MobClickCpp::logPath().c_str(), 0644), 0);
    logLines_.clear();
    umeng::MobClickCpp::startLevel("1");
    EXPECT_EQ(logLines_.size(), 1u);
}

// Past its bound the log moves to one previous file, which the next move replaces.
TEST_F(AnalyticsLogTest, TheLogRotatesAtItsBoundKeepingOnePreviousFile) {
    const std::string log = umeng::MobClickCpp::logPath();
    const std::string previous = umeng::MobClickCpp::previousLogPath();
    // With a fixed time, two calls with the same label write lines of equal length, which the size
    // sum below relies on.
    zen::Clock::setNowSource([] { return 1766482125.5; });
    umeng::MobClickCpp::event("fits");
    const std::size_t lineSize = readFile(log).size();
    // Exactly the room for that line is left.
    const std::string full =
        std::string(umeng::MobClickCpp::kRotateBytes - lineSize - 1, 'x') + "\n";
    // The file now holds kRotateBytes - lineSize bytes, newline included. The next "fits" line
    // fills it to exactly kRotateBytes, which is still allowed; the "first" line after it would
    // pass the bound and causes the move.
    writeFile(log, full);
    umeng::MobClickCpp::event("fits");
    EXPECT_FALSE(std::filesystem::exists(previous));
    umeng::MobClickCpp::event("first");
    ASSERT_TRUE(std::filesystem::exists(previous));
    // Compares the beginning alone, because the moved file also ends with the "fits" line.
    EXPECT_EQ(readFile(previous).substr(0, full.size()), full);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0]["args"][0], "first");

    // Room for a "fits" line is left again, but "second" is two characters longer, so this single
    // call rotates the log and replaces the file that was moved before.
    writeFile(log, full);
    umeng::MobClickCpp::event("second");
    EXPECT_EQ(readFile(previous).substr(0, full.size()), full) << "the older file is gone";
    EXPECT_EQ(readFile(previous).find("first"), std::string::npos);
    EXPECT_LE(std::filesystem::file_size(previous), umeng::MobClickCpp::kRotateBytes);
    EXPECT_EQ(lines()[0]["args"][0], "second");
}

// A disk that takes only part of a line (a file-size limit stands in for a full disk) leaves
// the log with its whole lines only, and the drop is said once.
TEST_F(AnalyticsLogTest, AFullDiskDropsWholeLinesAndNeverLeavesATornOne) {
    umeng::MobClickCpp::event("before");
    const auto sizeBefore = std::filesystem::file_size(umeng::MobClickCpp::logPath());
    logLines_.clear();
    // The limit is set in a child process because a lowered hard limit cannot be raised again
    // without privileges, and it would bind the tests that follow.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Ten bytes beyond the current size let the start of a line land before the write fails.
        // With SIGXFSZ ignored, the failure comes back as an error instead of killing the child.
        const rlimit limit{static_cast<rlim_t>(sizeBefore + 10),
                           static_cast<rlim_t>(sizeBefore + 10)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        umeng::MobClickCpp::event("a label far longer than the ten bytes left on the disk");
        umeng::MobClickCpp::event("and another one");
        // An assertion failing in the child would not reach the parent, so the exit code carries
        // the result: 0 for exactly one message, otherwise 10 plus the count, such as 12 for two.
        // _exit skips the exit handlers inherited from the test program.
        _exit(logLines_.size() == 1 ? 0 : 10 + static_cast<int>(logLines_.size()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "one line says the lines are dropped";
    // The same size as before means that the part of the line that fitted was taken back too.
    EXPECT_EQ(std::filesystem::file_size(umeng::MobClickCpp::logPath()), sizeBefore);
    ASSERT_EQ(lines().size(), 1u);
    // The parent has no limit, so logging goes on. Leftover bytes of a torn line would run into
    // this one and make lines() throw.
    umeng::MobClickCpp::event("after");
    EXPECT_EQ(lines().size(), 2u);
}

TEST_F(AnalyticsLogTest, ALinkInTheLogsPlaceIsNeverWrittenThrough) {
    // The target lies outside the test's folder, so the test removes it itself, and the process id
    // keeps parallel runs apart.
    const std::string outside = path("../zintra-analytics-outside-" + std::to_string(::getpid()));
    writeFile(outside, "someone else's file\n");
    std::filesystem::create_symlink(outside, umeng::MobClickCpp::logPath());
    logLines_.clear();
    umeng::MobClickCpp::event("Continue");
    umeng::MobClickCpp::startLevel("2");
    EXPECT_EQ(readFile(outside), "someone else's file\n");
    // Two calls were refused but one message is expected: the refusal is said once, not per call.
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("link"), std::string::npos) << logLines_[0];
    std::filesystem::remove(outside);
}

}  // namespace
