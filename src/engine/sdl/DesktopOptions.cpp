// Command-line options of the desktop program and their parser.
#include "engine/sdl/DesktopOptions.h"

#include <charconv>
#include <cmath>

namespace zen {
namespace {

// Succeeds only if the whole text is a number: from_chars stops at the first character it can't
// use, so "800px" leaves ptr short of end and fails. Empty text and values too big for an int fail
// through ec. A minus sign is accepted, so callers must check the range. After "800px" out already
// holds 800, so don't use it when this returns false.
bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    size_t used = 0;
    double v = 0;
    try {
        // stod throws on text with no number and on values out of range for a double; the catch
        // turns both into a plain false.
        v = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    // stod ignores trailing text, so "1.5s" gives 1.5 with used at 3 of 4 characters and is
    // refused here. It also reads "inf" and "nan"; NaN would slip past both range comparisons,
    // hence isfinite.
    if (used != text.size() || !std::isfinite(v) || v < 0.0 || v > DesktopOptions::kMaxAfterSeconds)
        return false;
    out = v;
    return true;
}

// Decimal digits only: no sign, no spaces, within 32 bits.
bool parseSeed(std::string_view text, uint32_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const char* end = text.data() + text.size();
    // Overflow is reported in ec: 4294967295 passes, 4294967296 doesn't.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "WxH" with both sides in a range a real screen can show.
bool parseWindowSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    // For "450x800" x is 3, giving "450" and "800". A missing side, as in "450x", becomes empty
    // text and fails, and "450x800x2" fails because the second part isn't all number.
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    constexpr int kMin = DesktopOptions::kMinWindowSide, kMax = DesktopOptions::kMaxWindowSide;
    return w >= kMin && w <= kMax && h >= kMin && h <= kMax;
}

}  // namespace

// Each element of args is read as an option, the first included, so the program name must not be
// in it. A repeated option takes its last value, and --help doesn't stop the parse: a bad argument
// after it still fails.
bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out,
                           std::string& error) {
    // Options gather in a local copy that starts from the defaults, so a failed parse leaves out
    // as it was.
    DesktopOptions o;
    bool sawAfter = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option. Any non-empty
            // text is taken, even with a leading dash, which lets `--script -` through.
            dst = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--window") {
            if (!value(v)) return false;
            if (!parseWindowSize(v, o.windowWidth, o.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT between 64 and 16384, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return false;
        } else if (a == "--after") {
            if (!value(v)) return false;
            if (!parseSeconds(v, o.screenshotAfter)) {
                error = "--after wants a number of seconds from 0 to 3600, got \"" + v + "\"";
                return false;
            }
            sawAfter = true;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            uint32_t seed = 0;
            if (!parseSeed(v, seed)) {
                error = "--seed wants a whole number from 0 to 4294967295, got \"" + v + "\"";
                return false;
            }
            o.seed = seed;
        } else {
            error = "unknown argument \"" + a + "\" (see --help)";
            return false;
        }
    }
    // Checked after the loop so that --after may come before --screenshot. The flag is needed
    // because an explicit `--after 0` is also an error without a file.
    if (sawAfter && o.screenshotFile.empty()) {
        error = "--after needs --screenshot FILE";
        return false;
    }
    out = std::move(o);
    return true;
}

// The defaults and limits in this text are typed by hand, so change them together with the parser
// and the option defaults.
std::string DesktopOptions::usage(std::string_view program) {
    std::string u = "usage: ";
    u += program;
    u += " [options]\n"
         "  --data-dir DIR        where settings and saves live (default $ZINTRA_DATA_DIR,\n"
         "                        else $XDG_DATA_HOME/zintra, else ~/.local/share/zintra);\n"
         "                        remove that folder to start over\n"
         "  --window WxH          window size in points (default 450x800)\n"
         "  --headless            no window and no sound device\n"
         "  --screenshot FILE     write a PNG of the window and exit\n"
         "  --after SECONDS       when to take the screenshot, at most 3600 (default at the\n"
         "                        first frame)\n"
         "  --script FILE         drive the window from a script (wait, tap, tapnode, drag,\n"
         "                        key back|up|down|left|right|enter|space, type,\n"
         "                        screenshot, window W H, quit); headless, the run ends\n"
         "                        when the script does. FILE - (standard input) or a pipe is\n"
         "                        read a line at a time as the session runs\n"
         "  --fixed-step          advance exactly 1/60 s per frame, as fast as possible\n"
         "  --seed N              seed the random generator with N (0 to 4294967295) so a run\n"
         "                        can be repeated (default: a new seed from the system)\n"
         "  --help, --version\n";
    return u;
}

}  // namespace zen
