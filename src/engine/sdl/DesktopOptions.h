// Command-line options of the desktop program and their parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zen {

class DesktopOptions {
public:
    std::string dataDir;          // writable directory; empty keeps the default one
    int windowWidth = 450;        // window size in screen points
    int windowHeight = 800;
    bool headless = false;        // no window, no sound device; the clock still runs
    bool showHelp = false;
    bool showVersion = false;
    std::string screenshotFile;   // PNG written after screenshotAfter seconds, then the program ends
    double screenshotAfter = 0.0;
    std::string scriptFile;       // scripted session driving the window
    bool fixedStep = false;       // every frame advances the clock by exactly 1/60 s, without waiting
    std::optional<uint32_t> seed;  // the shared random generator's seed; unset = from the system

    // Window sides --window (and the script's window command) accept, in points.
    static constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;
    // Longest --after: an hour (anything more is a typo that never ends).
    static constexpr double kMaxAfterSeconds = 3600;

    // Parses the arguments after the program name. On a bad argument returns false and sets error
    // to one line naming it.
    static bool parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);

    static std::string usage(std::string_view program);
};

}  // namespace zen
