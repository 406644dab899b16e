// The bot's pass rate per level as an SVG chart: one line per policy and mode, drawn by hand.
#include "BotChart.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "board/GameLogic.h"

namespace {

// The whole picture and the plot inside it, in SVG user units; the legend sits right of the plot.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
// SVG y grows downwards, so the top is the smaller number. The plot is 628 wide and 384 high.
constexpr double kPlotLeft = 72;
constexpr double kPlotTop = 72;
constexpr double kPlotRight = 700;
// The 84 units left below hold the level ticks, the target scores and the axis title, whose
// baseline is the lowest at 62 under the plot.
constexpr double kPlotBottom = 456;
constexpr double kLegendLeft = 724;
constexpr int kMostLevelTicks = 12;

// Okabe-Ito colours: told apart with every common kind of colour blindness.
const char* colourOf(BotPolicyKind policy) {
    switch (policy) {
        case BotPolicyKind::Random:
            return "#E69F00";
        case BotPolicyKind::Greedy:
            return "#0072B2";
        case BotPolicyKind::Lookahead:
            return "#009E73";
    }
    // Reached only for a value outside the listed kinds. With no default case above, a compiler
    // can warn when a new kind has no colour.
    return "#555555";
}

// Colour stands for the policy and the dash for the mode, so one policy in two modes stays
// distinguishable. The text starts with a space because it is appended straight after another
// attribute.
const char* dashOf(int mode) { return mode == 5 ? " stroke-dasharray=\"7 4\"" : ""; }

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Takes a share from 0 to 1, so 0.125 becomes "12.5%".
std::string percent(double rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * rate);
    return text;
}

// A target score in a few characters: 1000 as "1k", 12500 as "12.5k", 126500 as "127k".
std::string thousands(int score) {
    char text[32];
    // Adding 500 before the integer division rounds to the nearest thousand: 126500 + 500 gives
    // 127. Smaller scores keep one decimal unless they are whole thousands.
    if (score >= 100000)
        std::snprintf(text, sizeof text, "%dk", (score + 500) / 1000);
    else if (score % 1000 == 0)
        std::snprintf(text, sizeof text, "%dk", score / 1000);
    else
        std::snprintf(text, sizeof text, "%.1fk", score / 1000.0);
    return text;
}

// Each character is replaced once in a single pass, so the ampersand of an inserted entity is not
// escaped again. Double quotes are covered because labels also go into double-quoted attributes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A step of 1, 2 or 5 times a power of ten that puts at most kMostLevelTicks ticks on the axis.
int levelTickStep(int lastLevel) {
    // The integer division counts the multiples of the step up to the last level. For 30 the steps
    // 1 and 2 give 30 and 15, which is too many, and 5 gives 6. Staying strictly below the limit
    // leaves room for the extra tick at level 1.
    for (int scale = 1;; scale *= 10)
        for (int step : {1, 2, 5})
            if (lastLevel / (step * scale) < kMostLevelTicks) return step * scale;
}

// The content is escaped but the attributes go in as they are, so they must be valid markup and
// begin with a space.
std::string text(double x, double y, const std::string& content, const char* attributes = "") {
    return "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\"" + attributes + ">" +
           escaped(content) + "</text>\n";
}

std::string line(double x1, double y1, double x2, double y2, const char* attributes) {
    return "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) +
           "\" y2=\"" + number(y2) + "\"" + attributes + "/>\n";
}

// Returns false so that a caller can report and fail in one statement. The error number comes in
// as an argument, read before building the message could change it. The error pointer is written
// without a check and must not be null.
bool cannotWrite(const std::string& path, int failure, std::string* error) {
    *error = "cannot write the chart " + path + ": " + std::strerror(failure);
    return false;
}

}  // namespace

// The order of adding is the order of drawing and of the legend, so a later line lies over an
// earlier one.
void BotChart::add(const BotReport& report) {
    const BotOptions& o = report.options();
    series_.push_back({std::string(BotPolicy::name(o.policy)) + ", mode " + std::to_string(o.mode),
                       o.policy, o.mode, report.runs(), report.medianLevel(), report.levels()});
}

// Index 0 is level 1. Levels without attempts do not stretch the axis, and a chart with nothing
// played reports 1.
int BotChart::lastLevel() const {
    int last = 1;
    for (const Series& s : series_)
        for (size_t i = 0; i < s.levels.size(); ++i)
            if (s.levels[i].attempts > 0) last = std::max(last, static_cast<int>(i) + 1);
    return last;
}

std::string BotChart::svg() const {
    // Level 1 sits on the left edge and the last level played on the right; a chart of one level
    // still gets an axis two levels wide.
    const int last = std::max(2, lastLevel());
    // The divisor is at least 1 because last is at least 2. With 11 levels, level 6 lands halfway,
    // at 386.
    auto xOf = [last](int level) {
        return kPlotLeft + (kPlotRight - kPlotLeft) * (level - 1) / (last - 1);
    };
    // A rate of 0 lies on the bottom edge and 1 on the top edge; 0.5 gives 264.
    auto yOf = [](double rate) { return kPlotBottom - (kPlotBottom - kPlotTop) * rate; };

    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " +
        std::to_string(kWidth) + " " + std::to_string(kHeight) +
        "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"13\" fill=\"#222222\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";

    std::string runs;
    // An empty chart has no first series to compare with, so the subtitle then leaves the run
    // count out.
    if (!series_.empty()) {
        const bool sameRuns = std::all_of(series_.begin(), series_.end(), [this](const Series& s) {
            return s.runs == series_.front().runs;
        });
        runs = sameRuns ? std::to_string(series_.front().runs) + " runs per line"
                        : "runs per line vary";
    }
    out += text(kPlotLeft, 30, "Pass rate per level", " font-size=\"20\" font-weight=\"bold\"");
    out += text(kPlotLeft, 52,
                "zintra-bot" + (runs.empty() ? std::string() : ", " + runs) +
                    ": the share of the runs reaching a level that pass it",
                " fill=\"#555555\"");

    // Grid and ticks first, so the lines are drawn over them.
    out += "<g class=\"grid\" stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
    // The grid starts at 10 because the axis itself is the line for 0, while the ticks further
    // down include 0.
    for (int p = 10; p <= 100; p += 10)
        out += line(kPlotLeft, yOf(p / 100.0), kPlotRight, yOf(p / 100.0), "");
    const int step = levelTickStep(last);
    // Level 1 gets a tick of its own, then the multiples of the step follow: 1, 5, 10 and so on.
    // The check below keeps level 1 from being listed twice when the step is 1.
    std::vector<int> levelTicks{1};
    for (int level = step; level <= last; level += step)
        if (level > 1) levelTicks.push_back(level);
    for (int level : levelTicks) out += line(xOf(level), kPlotTop, xOf(level), kPlotBottom, "");
    out += "</g>\n";

    out += "<g class=\"axes\" stroke=\"#333333\" stroke-width=\"1.5\">\n";
    out += line(kPlotLeft, kPlotBottom, kPlotRight, kPlotBottom, "");
    out += line(kPlotLeft, kPlotTop, kPlotLeft, kPlotBottom, "");
    for (int p = 0; p <= 100; p += 10)
        out += line(kPlotLeft - 6, yOf(p / 100.0), kPlotLeft, yOf(p / 100.0), "");
    for (int level : levelTicks)
        out += line(xOf(level), kPlotBottom, xOf(level), kPlotBottom + 6, "");
    out += "</g>\n";

    out += "<g class=\"rate-ticks\" text-anchor=\"end\">\n";
    for (int p = 0; p <= 100; p += 10)
        out += text(kPlotLeft - 10, yOf(p / 100.0), std::to_string(p) + "%", " dy=\"0.35em\"");
    out += "</g>\n<g class=\"level-ticks\" text-anchor=\"middle\">\n";
    for (int level : levelTicks) out += text(xOf(level), kPlotBottom + 22, std::to_string(level));
    out += "</g>\n";
    // Under the level, its target score, when every line plays the same targets.
    const bool oneMode =
        !series_.empty() && std::all_of(series_.begin(), series_.end(), [this](const Series& s) {
            return s.mode == series_.front().mode;
        });
    std::string levelTitle = "Level";
    // The target depends on the mode, so with mixed modes one score under a level would be wrong
    // for some of the lines.
    if (oneMode) {
        out +=
            "<g class=\"target-ticks\" text-anchor=\"middle\" font-size=\"11\" fill=\"#777777\">\n";
        for (int level : levelTicks)
            out += text(xOf(level), kPlotBottom + 37,
                        thousands(GameLogic::getLvPassSocre(level, series_.front().mode)));
        out += "</g>\n";
        levelTitle = "Level (and its target score)";
    }
    out += text((kPlotLeft + kPlotRight) / 2, kPlotBottom + 62, levelTitle,
                " text-anchor=\"middle\" font-size=\"15\"");
    // The text is moved first and then turned about its own middle, so it reads upwards, centred
    // on the plot's height.
    out += "<text transform=\"translate(22 " + number((kPlotTop + kPlotBottom) / 2) +
           ") rotate(-90)\" text-anchor=\"middle\" font-size=\"15\">Pass rate</text>\n";

    for (const Series& s : series_) {
        const char* colour = colourOf(s.policy);
        std::string points, markers;
        for (size_t i = 0; i < s.levels.size(); ++i) {
            const BotReport::LevelStats& l = s.levels[i];
            // A level nobody reached has no rate, and skipping it avoids a division by zero. The
            // line then joins its neighbours directly.
            if (l.attempts == 0) continue;
            const int level = static_cast<int>(i) + 1;
            const double rate = static_cast<double>(l.passes) / l.attempts;
            const std::string x = number(xOf(level)), y = number(yOf(rate));
            points += (points.empty() ? "" : " ") + x + "," + y;
            // A marker is hollow when few runs reached the level, as the last legend entry
            // explains. The counts go along as data attributes and as a hover title.
            markers += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"3.5\" fill=\"" +
                       (l.attempts < kFewRuns ? std::string("#ffffff") : std::string(colour)) +
                       "\" data-level=\"" + std::to_string(level) + "\" data-passes=\"" +
                       std::to_string(l.passes) + "\" data-attempts=\"" +
                       std::to_string(l.attempts) + "\"><title>" + escaped(s.label) + ", level " +
                       std::to_string(level) + ": " + std::to_string(l.passes) + " of " +
                       std::to_string(l.attempts) + " runs passed (" + percent(rate) +
                       ")</title></circle>\n";
        }
        out += "<g class=\"series\" data-series=\"" + escaped(s.label) + "\" stroke=\"" + colour +
               "\" stroke-width=\"2\">\n";
        // The line comes before the markers so that the white ones cover it. Both inherit their
        // stroke colour from the series group.
        out += "<polyline fill=\"none\" stroke-linejoin=\"round\"" + std::string(dashOf(s.mode)) +
               " points=\"" + points + "\"/>\n";
        out += "<g stroke-width=\"1.5\">\n" + markers + "</g>\n</g>\n";
    }

    out += "<g class=\"legend\">\n";
    double y = kPlotTop + 8;
    for (const Series& s : series_) {
        const char* colour = colourOf(s.policy);
        out += "<g stroke=\"" + std::string(colour) + "\" stroke-width=\"2\">" +
               line(kLegendLeft, y, kLegendLeft + 28, y, dashOf(s.mode)) + "<circle cx=\"" +
               number(kLegendLeft + 14) + "\" cy=\"" + number(y) + "\" r=\"3.5\" fill=\"" + colour +
               "\"/></g>\n";
        out += text(kLegendLeft + 38, y + 4.5, s.label);
        out +=
            text(kLegendLeft + 38, y + 21, "median level reached " + std::to_string(s.medianLevel),
                 " font-size=\"11\" fill=\"#555555\"");
        // Each entry takes two text rows, at 4.5 and 21 below y. After the loop y is the next free
        // place, where the key for hollow markers goes.
        y += 42;
    }
    out += "<circle cx=\"" + number(kLegendLeft + 14) + "\" cy=\"" + number(y) +
           "\" r=\"3.5\" fill=\"#ffffff\" stroke=\"#555555\" stroke-width=\"1.5\"/>\n";
    out += text(kLegendLeft + 38, y + 4.5, "fewer than " + std::to_string(kFewRuns) + " runs",
                " font-size=\"11\" fill=\"#555555\"");
    out +=
        text(kLegendLeft + 38, y + 19, "reached the level", " font-size=\"11\" fill=\"#555555\"");
    out += "</g>\n</svg>\n";
    return out;
}

// Tries the same temporary name that save uses, so a missing folder or a lack of permission shows
// up without touching a chart already at the path.
bool BotChart::checkWritable(const std::string& path, std::string* error) {
    std::error_code ignored;
    // A directory has to be ruled out first: the temporary file beside it could be created, but
    // the final rename onto it would fail. An error from the query itself is left for the open
    // below to report.
    if (std::filesystem::is_directory(path, ignored)) return cannotWrite(path, EISDIR, error);
    const std::string probe = path + ".tmp";
    std::FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return cannotWrite(path, errno, error);
    std::fclose(f);
    std::remove(probe.c_str());
    return true;
}

// The chart is written in full to a temporary file next to the target and then renamed over it, so
// a failed write leaves an earlier chart as it was.
bool BotChart::save(const std::string& path, std::string* error) const {
    const std::string temporary = path + ".tmp";
    const std::string content = svg();
    std::FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return cannotWrite(path, errno, error);
    // The order matters: fflush hands the buffered bytes to the system, and only then can fsync
    // push all of them to the disk. The first failure stops the chain and leaves its errno.
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size() &&
              std::fflush(f) == 0 && fsync(fileno(f)) == 0;
    // Read before fclose, which may overwrite errno.
    int failure = ok ? 0 : errno;
    // The file is closed even after a failed write, but an error from closing counts only if
    // nothing failed earlier, so the first cause is the one reported.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (ok) return true;
    std::remove(temporary.c_str());
    // Falls back to a general input/output error when the failing call left no error number, so
    // the message never reads as success.
    return cannotWrite(path, failure ? failure : EIO, error);
}
