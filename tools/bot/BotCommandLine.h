// zintra-bot's command line: how many runs, which policies and modes, and where the output goes.
#pragma once

#include <string>
#include <vector>

#include "BotRunner.h"

struct BotCommand {
    // Runs, seed, last level and threads; the mode and policy are set per pairing.
    BotOptions options;
    // Every mode is played with every policy, modes first, in the order given.
    std::vector<int> modes{4};
    std::vector<BotPolicyKind> policies{BotPolicyKind::Greedy};
    bool json = false;
    bool help = false;
    std::string svgPath;  // empty: no chart
};

class BotCommandLine {
public:
    // The arguments after the program name. False with a line for the user when one is wrong.
    static bool parse(const std::vector<std::string>& args, BotCommand* command,
                      std::string* error);
    static const char* usage();
};
