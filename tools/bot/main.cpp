// zintra-bot: plays whole runs headless on the real rules and reports how far they get.
#include <cstdio>
#include <string>
#include <vector>

#include "BotChart.h"
#include "BotCommandLine.h"
#include "BotReport.h"
#include "BotRunner.h"

// Parses the arguments, plays each chosen mode with each chosen policy, prints one report per
// pairing and draws the chart if one was asked for. A bad command line or chart path returns 2
// before any run is played, while a chart that fails to save returns 1 with the reports already
// written to stdout.
int main(int argc, char** argv) {
    BotCommand command;
    std::string error;
    if (!BotCommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), &command, &error)) {
        std::fprintf(stderr, "zintra-bot: %s\n", error.c_str());
        std::fputs(BotCommandLine::usage(), stderr);
        return 2;
    }
    if (command.help) {
        std::fputs(BotCommandLine::usage(), stdout);
        return 0;
    }
    if (!command.svgPath.empty() && !BotChart::checkWritable(command.svgPath, &error)) {
        std::fprintf(stderr, "zintra-bot: %s\n", error.c_str());
        return 2;
    }

    std::vector<BotReport> reports;
    for (int mode : command.modes) {
        for (BotPolicyKind policy : command.policies) {
            BotOptions options = command.options;
            options.mode = mode;
            options.policy = policy;
            // The reference holds only until a later emplace_back moves the vector's storage, so
            // it is not kept beyond this pass.
            BotReport& report = reports.emplace_back(options);
            for (const BotRunResult& run : BotRunner::playAll(options)) report.add(run);
        }
    }

    if (command.json && reports.size() > 1) {
        std::string all = "[\n";
        for (size_t i = 0; i < reports.size(); ++i) {
            std::string one = reports[i].json();
            one.pop_back();  // its closing newline
            all += one + (i + 1 < reports.size() ? ",\n" : "\n");
        }
        std::fputs((all + "]\n").c_str(), stdout);
    } else {
        // JSON comes this way only for a single report, printed without the array brackets;
        // several tables get a blank line between them.
        for (size_t i = 0; i < reports.size(); ++i)
            std::fputs(
                ((i ? "\n" : "") + (command.json ? reports[i].json() : reports[i].table())).c_str(),
                stdout);
    }

    if (!command.svgPath.empty()) {
        BotChart chart;
        for (const BotReport& report : reports) chart.add(report);
        if (!chart.save(command.svgPath, &error)) {
            std::fprintf(stderr, "zintra-bot: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
