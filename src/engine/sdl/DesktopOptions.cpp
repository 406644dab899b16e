// Command-line options of the desktop program and their parser.
#include "engine/sdl/DesktopOptions.h"

#include <charconv>
#include <cmath>

namespace zen {
namespace {

bool parseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stod(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size() && std::isfinite(out) && out >= 0.0;
}

// "WxH" with both sides in a range a real screen can show.
bool parseWindowSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    constexpr int kMin = 64, kMax = 16384;
    return w >= kMin && w <= kMax && h >= kMin && h <= kMax;
}

}  // namespace

bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out,
                           std::string& error) {
    DesktopOptions o;
    bool sawAfter = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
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
                error = "--after wants a number of seconds >= 0, got \"" + v + "\"";
                return false;
            }
            sawAfter = true;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) return false;
        } else {
            error = "unknown argument \"" + a + "\" (see --help)";
            return false;
        }
    }
    if (sawAfter && o.screenshotFile.empty()) {
        error = "--after needs --screenshot FILE";
        return false;
    }
    out = std::move(o);
    return true;
}

std::string DesktopOptions::usage(std::string_view program) {
    std::string u = "usage: ";
    u += program;
    u += " [options]\n"
         "  --data-dir DIR        where settings and saves live (default ~/.local/share/zintra)\n"
         "  --window WxH          window size in points (default 450x800)\n"
         "  --headless            no window and no sound device\n"
         "  --screenshot FILE     write a PNG of the window and exit\n"
         "  --after SECONDS       when to take the screenshot (default at the first frame)\n"
         "  --script FILE         drive the window from a script (wait, tap, tapnode, drag,\n"
         "                        key back, type, screenshot, quit)\n"
         "  --fixed-step          advance exactly 1/60 s per frame, as fast as possible\n"
         "  --help, --version\n";
    return u;
}

}  // namespace zen
