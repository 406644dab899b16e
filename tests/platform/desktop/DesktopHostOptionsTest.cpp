// The simulated host's command-line flags: their values, what passes through, and the errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/DesktopHostOptions.h"

namespace {

using Orvane::DesktopHostOptions;
using Args = std::vector<std::string>;

// Covers the parser as a pure function from an argument list to either options or an error text,
// plus the arguments it did not use. An empty list must yield a complete set of options, so a
// plain start needs no flags.
TEST(DesktopHostOptionsTest, DefaultsShowAdsTurnPpOnAndSettleSuccessfully) {
    const Orvane::DesktopHostArgs parsed = DesktopHostOptions::parse({});
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->ppEnabled);
    EXPECT_EQ(parsed.options->ads, DesktopHostOptions::Ads::Ok);
    EXPECT_EQ(parsed.options->exchange, Orvane::ExchangeService::Settlement::Success);
    EXPECT_TRUE(parsed.options->installedApps.empty());
}

TEST(DesktopHostOptionsTest, HostFlagsAreTakenAndTheRestPassesThroughInOrder) {
    // Host flags are mixed with foreign ones here to show that a flag's value leaves the list
    // together with the flag.
    const Orvane::DesktopHostArgs parsed = DesktopHostOptions::parse(
        {"--headless", "--pp", "off", "--ads", "notready", "--data-dir", "/tmp/x", "--exchange",
         "pending", "--installed", "a.b,,c.d", "--ads", "fail"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_FALSE(parsed.options->ppEnabled);
    EXPECT_EQ(parsed.options->ads, DesktopHostOptions::Ads::Fail);  // the last one counts
    EXPECT_EQ(parsed.options->exchange, Orvane::ExchangeService::Settlement::Pending);
    // The empty piece between the two commas of "a.b,,c.d" is dropped and is not an app name.
    EXPECT_EQ(parsed.options->installedApps, (std::set<std::string>{"a.b", "c.d"}));
    EXPECT_EQ(parsed.rest, (Args{"--headless", "--data-dir", "/tmp/x"}));
}

TEST(DesktopHostOptionsTest, ABadValueIsOneClearError) {
    // An empty value counts as a missing one, and matching is case-sensitive, so "OK" is refused.
    // A list of only commas names no package and is an error too.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"--ads", "maybe"}, R"(--ads wants ok, notready or fail, got "maybe")"},
        {{"--pp", "yes"}, R"(--pp wants on or off, got "yes")"},
        {{"--exchange", "OK"}, R"(--exchange wants success, fail or pending, got "OK")"},
        {{"--exchange"}, "--exchange needs a value"},
        {{"--pp", ""}, "--pp needs a value"},
        {{"--installed", ",,"}, R"(--installed wants package names separated by commas, got ",,")"},
    };
    for (const auto& [args, error] : cases) {
        const Orvane::DesktopHostArgs parsed = DesktopHostOptions::parse(args);
        // The options stay unset on error, so a caller cannot go on with half-read values.
        EXPECT_FALSE(parsed.options) << args[0];
        EXPECT_EQ(parsed.error, error);
    }
}

}  // namespace
