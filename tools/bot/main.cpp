// zintra-bot: plays whole runs headless on the real rules and reports how far they get.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BotReport.h"
#include "BotRunner.h"

namespace {

// Turns the command line into bot options, plays all the runs and prints one report to stdout.
// Options are read left to right over the defaults, so a repeated option takes its last value, and
// the first bad one ends the program with status 2 before any run is played. Error messages go to
// stderr, which keeps stdout fit for piping.
void usage(FILE* to) {
    std::fputs(
        "usage: zintra-bot [--runs N] [--mode 4|5] [--policy random|greedy|lookahead]\n"
        "                  [--seed S] [--max-level L] [--threads T] [--json]\n"
        "Plays N runs from level 1 until a level is failed (or level L is passed) and prints the\n"
        "levels reached, the mean score and the pass rate of each level. The same seed gives the\n"
        "same report, whatever the number of threads. Defaults: --runs 100 --mode 4\n"
        "--policy greedy --seed 1 --max-level 100 --threads <cores>.\n",
        to);
}

bool parseInt(const char* text, long low, long high, long* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The empty text needs its own test, because strtol then stops at the terminator just as it
    // does after a full number. Trailing characters, as in "12x", leave end on the x and are
    // refused. The output is written only on success.
    if (!text[0] || *end || value < low || value > high) return false;
    *out = value;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    BotOptions options;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference and moves it on, so the loop does not read the value as an
        // option. The next argument is taken whatever it looks like: in "--runs --json" the number
        // parser gets "--json" and refuses it.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zintra-bot: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--runs") {
            // At least one run is needed, since the runner clamps its thread count between 1 and
            // the number of runs.
            if (!parseInt(value("--runs"), 1, 100000000, &n)) {
                std::fprintf(stderr, "zintra-bot: --runs takes a number from 1\n");
                return 2;
            }
            options.runs = static_cast<int>(n);
        } else if (arg == "--mode") {
            if (!parseInt(value("--mode"), 4, 5, &n)) {
                std::fprintf(stderr, "zintra-bot: --mode is 4 (easy) or 5 (normal)\n");
                return 2;
            }
            options.mode = static_cast<int>(n);
        } else if (arg == "--policy") {
            const char* name = value("--policy");
            if (!BotPolicy::parse(name, &options.policy)) {
                std::fprintf(stderr, "zintra-bot: unknown policy '%s' (random, greedy, lookahead)\n", name);
                return 2;
            }
        } else if (arg == "--seed") {
            if (!parseInt(value("--seed"), 0, 4294967295L, &n)) {
                std::fprintf(stderr, "zintra-bot: --seed takes a number from 0 to 4294967295\n");
                return 2;
            }
            options.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--max-level") {
            if (!parseInt(value("--max-level"), 1, 100000, &n)) {
                std::fprintf(stderr, "zintra-bot: --max-level takes a number from 1\n");
                return 2;
            }
            options.maxLevel = static_cast<int>(n);
        } else if (arg == "--threads") {
            // Zero is refused here; leaving the option out keeps the default 0, which means one
            // thread per core.
            if (!parseInt(value("--threads"), 1, 1024, &n)) {
                std::fprintf(stderr, "zintra-bot: --threads takes a number from 1 to 1024\n");
                return 2;
            }
            options.threads = static_cast<int>(n);
        } else {
            std::fprintf(stderr, "zintra-bot: unknown option '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    BotReport report(options);
    for (const BotRunResult& run : BotRunner::playAll(options)) report.add(run);
    // The temporary string lives until the end of this full expression, so its c_str() stays valid
    // during the call. With fputs the percent signs in the table are printed as they are.
    std::fputs(json ? report.json().c_str() : report.table().c_str(), stdout);
    return 0;
}
