// zintra-bot's command line: how many runs, which policies and modes, and where the output goes.
#include "BotCommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Turns the argument list into a BotCommand in one left-to-right pass. The helpers here split and
// range-check one option's value, and parse() stores what they accept over the defaults already in
// the command. Each rejection in parse() goes through fail(), which sets the user's line and
// returns false, so reporting and leaving take one statement. Options handled before the bad one
// stay stored.
bool fail(std::string* error, std::string text) {
    *error = std::move(text);
    return false;
}

// Accepts text only when strtol consumes it to the end and the value lies in low..high. Digits too
// long for a long come back clamped to its limit, which the range check rejects as long as high is
// below LONG_MAX. *out is written on success only.
bool parseInt(const std::string& text, long low, long high, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Empty text leaves end at the terminator with value 0, so without the first test it would
    // pass for a range that includes 0, as --seed's does.
    if (text.empty() || *end || value < low || value > high) return false;
    *out = value;
    return true;
}

// "a,b,c" into its items; false when one is empty. Repeats are dropped, the first one kept.
bool splitList(const std::string& text, std::vector<std::string>* items) {
    items->clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // A trailing comma is caught here too: for "4," start becomes 2, the length of the text,
        // where substr gives an empty string rather than throwing.
        if (item.empty()) return false;
        if (std::find(items->begin(), items->end(), item) == items->end()) items->push_back(item);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

bool parseModes(const std::string& text, std::vector<int>* modes) {
    std::vector<std::string> items;
    if (text == "all")
        items = {"4", "5"};
    else if (!splitList(text, &items))
        return false;
    // Replaces the default instead of adding to it, so "5" leaves {5} and not {4, 5}. A true
    // result means a list with at least one mode, which parse() depends on when it calls front().
    modes->clear();
    for (const std::string& item : items) {
        long mode = 0;
        if (!parseInt(item, 4, 5, &mode)) return false;
        modes->push_back(static_cast<int>(mode));
    }
    return true;
}

bool parsePolicies(const std::string& text, std::vector<BotPolicyKind>* policies) {
    std::vector<std::string> items;
    if (text == "all")
        items = {"random", "greedy", "lookahead"};
    else if (!splitList(text, &items))
        return false;
    policies->clear();
    for (const std::string& item : items) {
        BotPolicyKind kind;
        if (!BotPolicy::parse(item, &kind)) return false;
        policies->push_back(kind);
    }
    return true;
}

}  // namespace

const char* BotCommandLine::usage() {
    return "usage: zintra-bot [--runs N] [--mode 4|5|4,5|all] [--policy P[,P...]|all]\n"
           "                  [--seed S] [--max-level L] [--threads T] [--json] [--svg FILE]\n"
           "Plays N runs from level 1 until a level is failed (or level L is passed) and prints "
           "the\n"
           "levels reached, the mean score and the pass rate of each level. Policies are random,\n"
           "greedy and lookahead; given several policies or modes, it plays every pairing and "
           "prints\n"
           "one report each (--json: an array of them). --svg FILE also draws the pass rate per\n"
           "level of every pairing as an SVG chart. The same seed gives the same report, whatever\n"
           "the number of threads. Defaults: --runs 100 --mode 4 --policy greedy --seed 1\n"
           "--max-level 100 --threads <cores>.\n";
}

bool BotCommandLine::parse(const std::vector<std::string>& args, BotCommand* command,
                           std::string* error) {
    BotCommand& c = *command;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--runs" || arg == "--mode" || arg == "--policy" ||
                                arg == "--seed" || arg == "--max-level" || arg == "--threads" ||
                                arg == "--svg";
        if (takesValue && i + 1 >= args.size()) return fail(error, arg + " needs a value");
        // Steps past the value so the loop does not read it as an option. Whatever comes next is
        // taken: "--runs --json" hands "--json" to parseInt, which refuses it.
        const std::string value = takesValue ? args[++i] : std::string();
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a wrong option later in the line still makes the
            // call fail.
            c.help = true;
        } else if (arg == "--json") {
            c.json = true;
        } else if (arg == "--runs") {
            if (!parseInt(value, 1, 100000000, &n))
                return fail(error, "--runs takes a number from 1");
            c.options.runs = static_cast<int>(n);
        } else if (arg == "--mode") {
            if (!parseModes(value, &c.modes))
                return fail(error, "--mode is 4 (easy), 5 (normal), a list such as 4,5, or all");
        } else if (arg == "--policy") {
            if (!parsePolicies(value, &c.policies))
                return fail(error, "unknown policy '" + value +
                                       "' (random, greedy, lookahead, a list such as "
                                       "random,greedy, or all)");
        } else if (arg == "--seed") {
            if (!parseInt(value, 0, 4294967295L, &n))
                return fail(error, "--seed takes a number from 0 to 4294967295");
            c.options.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--max-level") {
            if (!parseInt(value, 1, 100000, &n))
                return fail(error, "--max-level takes a number from 1");
            c.options.maxLevel = static_cast<int>(n);
        } else if (arg == "--threads") {
            // 0, the one-per-core setting in BotOptions, is refused here, so it is reached only by
            // leaving the option out.
            if (!parseInt(value, 1, 1024, &n))
                return fail(error, "--threads takes a number from 1 to 1024");
            c.options.threads = static_cast<int>(n);
        } else if (arg == "--svg") {
            if (value.empty()) return fail(error, "--svg needs a file name");
            c.svgPath = value;
        } else {
            return fail(error, "unknown option '" + arg + "'");
        }
    }
    c.options.mode = c.modes.front();
    c.options.policy = c.policies.front();
    return true;
}
