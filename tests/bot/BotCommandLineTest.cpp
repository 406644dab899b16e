// zintra-bot's options: lists of policies and modes, the chart's file, and refusals that say why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/BotCommandLine.h"

namespace {

// Feeds argument lists to BotCommandLine::parse and checks the command it fills in, or the reason
// it gives for refusing. Both tests run a table of cases, with a new command and error for each so
// nothing carries over.
TEST(BotCommandLineTest, PoliciesAndModesTakeListsAndAll) {
    using P = BotPolicyKind;
    struct Case {
        std::vector<std::string> args;
        std::vector<int> modes;
        std::vector<P> policies;
    };
    // No arguments give mode 4 and greedy. A list keeps the order given, "all" expands in a fixed
    // order, and duplicates collapse: "greedy,greedy" yields one policy.
    const Case cases[] = {
        {{}, {4}, {P::Greedy}},
        {{"--policy", "all", "--mode", "all"}, {4, 5}, {P::Random, P::Greedy, P::Lookahead}},
        {{"--policy", "lookahead,random", "--mode", "5,4"}, {5, 4}, {P::Lookahead, P::Random}},
        {{"--policy", "greedy,greedy", "--mode", "5"}, {5}, {P::Greedy}},
    };
    for (const Case& c : cases) {
        BotCommand command;
        std::string error;
        ASSERT_TRUE(BotCommandLine::parse(c.args, &command, &error)) << error;
        EXPECT_EQ(command.modes, c.modes);
        EXPECT_EQ(command.policies, c.policies);
        // The single-valued options mirror the first entry of each list, so "5,4" sets mode 5.
        EXPECT_EQ(command.options.mode, c.modes.front());
        EXPECT_EQ(command.options.policy, c.policies.front());
    }

    BotCommand command;
    std::string error;
    ASSERT_TRUE(BotCommandLine::parse(
        {"--runs", "1000", "--seed", "7", "--svg", "out.svg", "--json"}, &command, &error));
    EXPECT_EQ(command.options.runs, 1000);
    EXPECT_EQ(command.options.seed, 7u);
    EXPECT_EQ(command.svgPath, "out.svg");
    EXPECT_TRUE(command.json);
}

TEST(BotCommandLineTest, WrongValuesAreRefusedWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // One bad entry refuses the whole list, as in "4,6". The seed 4294967296 is 2^32, one more
    // than 32 unsigned bits can hold.
    const Case cases[] = {
        {{"--svg"}, "--svg needs a value"},
        {{"--svg", ""}, "--svg needs a file name"},
        {{"--policy", "greedy,"}, "unknown policy 'greedy,'"},
        {{"--policy", "smart"}, "unknown policy 'smart'"},
        {{"--mode", "4,6"}, "--mode is 4"},
        {{"--mode", ""}, "--mode is 4"},
        {{"--runs", "0"}, "--runs"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const Case& c : cases) {
        BotCommand command;
        std::string error;
        EXPECT_FALSE(BotCommandLine::parse(c.args, &command, &error)) << c.args.front();
        // Only a part of the message is compared, so its remaining wording is free to change.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
