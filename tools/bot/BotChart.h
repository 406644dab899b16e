// The bot's pass rate per level as an SVG chart: one line per policy and mode, drawn by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BotReport.h"

class BotChart {
public:
    // Below this many runs reaching a level, its pass rate says little: its marker is drawn hollow.
    static constexpr int kFewRuns = 30;

    // One line: the report's policy and mode, its pass rate at every level some run played.
    void add(const BotReport& report);

    // A standalone SVG document. Lines sharing a policy share a colour; mode 5 is dashed.
    std::string svg() const;

    // Writes the chart beside `path` and renames it into place, so a failed write leaves any
    // earlier chart whole. False with a line for the user when it cannot.
    bool save(const std::string& path, std::string* error) const;
    // Whether a chart could be saved at `path`: asked before the runs, which may take minutes.
    static bool checkWritable(const std::string& path, std::string* error);

private:
    struct Series {
        std::string label;  // "greedy, mode 4"
        BotPolicyKind policy;
        int mode;
        int runs;
        int medianLevel;
        std::vector<BotReport::LevelStats> levels;
    };

    int lastLevel() const;

    std::vector<Series> series_;
};
