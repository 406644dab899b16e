// A scripted session: the commands of a script file, one a line, parsed with their line numbers.
#include "engine/sdl/SessionScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace zen {
namespace {

// Turns the text of a script into a list of checked commands, without running them. load reads a
// bounded file and hands it to parse, which cuts it into lines and gives each to parseLine. The
// first wrong line stops everything with an error naming the source and line, and the caller's
// script is replaced only when the whole text is good. Built-in command words are matched before
// the caller's shapes, so a shape cannot take over a built-in name.
std::string_view trim(std::string_view s) {
    // The same white space as the word splitter's, so a trimmed line always has a first word.
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Runs of white space count as one separator, so no word is ever empty.
std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// std::stod stops at the first character it cannot use, so "12px" uses 2 of 4 characters and is
// refused. It throws on text without a number or out of range, and it accepts "inf" and "nan",
// which isfinite turns away.
bool toNumber(const std::string& s, double& out) {
    size_t used = 0;
    try {
        out = std::stod(s, &used);
    } catch (...) {
        return false;
    }
    return used == s.size() && std::isfinite(out);
}

// Reads the numbers after the command word; false when the count or a number is wrong.
bool numbers(const std::vector<std::string>& w, size_t count, std::vector<double>& out) {
    // w includes the command word, so drag with its four numbers has five words.
    if (w.size() != count + 1) return false;
    out.clear();
    for (size_t i = 1; i < w.size(); ++i) {
        double v;
        if (!toNumber(w[i], v)) return false;
        out.push_back(v);
    }
    return true;
}

// Digits with an optional sign, within an int: "07" and "-3" are, "1.0", "1e2" and "" are not.
bool isInteger(const std::string& s) {
    // A sign is skipped only when something follows it; a lone "-" reaches the digit check and
    // fails there.
    size_t i = s.size() > 1 && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    // At most nine digits, leading zeros included: 999999999 fits a 32-bit int, while ten digits
    // may not. This keeps std::stoi in intArg from throwing.
    if (i >= s.size() || s.size() - i > 9) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool onScreenish(const std::vector<double>& n) {
    for (double v : n)
        if (std::fabs(v) > SessionScript::kMaxCoordinate) return false;
    return true;
}

}  // namespace

// A missing argument reads as 0. Use it only for arguments the shape declares as Integer, since
// std::stoi throws on text that is not a number.
int ScriptCommand::intArg(size_t i) const {
    return i < args.size() ? std::stoi(args[i]) : 0;
}

bool SessionScript::parseLine(std::string_view raw, int lineNo, const ScriptCommandShapes& shapes,
                              std::optional<ScriptCommand>& command, std::string& what) {
    // Left empty on a true return, it tells the caller that the line was blank or a comment.
    command.reset();
    auto fail = [&](const std::string& why) {
        what = why;
        return false;
    };
    // Measured on the raw line, so surrounding white space counts towards the limit.
    if (raw.size() > kMaxLineBytes)
        return fail("the line is " + std::to_string(raw.size()) + " bytes long, more than the " +
                    std::to_string(kMaxLineBytes) + " a line may have");
    const std::string_view line = trim(raw);
    if (line.empty() || line.front() == '#') return true;
    const std::vector<std::string> w = words(line);
    const std::string& cmd = w.front();
    ScriptCommand c;
    c.line = lineNo;
    std::vector<double> n;
    if (cmd == "wait") {
        // numbers runs first, so n[0] exists by the time its range is checked.
        if (!numbers(w, 1, n) || n[0] < 0 || n[0] > kMaxWaitSeconds)
            return fail("wait wants SECONDS from 0 to 3600");
        c.kind = ScriptCommand::Kind::Wait;
        c.seconds = n[0];
    } else if (cmd == "tap") {
        if (!numbers(w, 2, n) || !onScreenish(n)) return fail("tap wants X Y (within ±100000)");
        c.kind = ScriptCommand::Kind::Tap;
        c.x1 = float(n[0]);
        c.y1 = float(n[1]);
    } else if (cmd == "drag") {
        if (!numbers(w, 4, n) || !onScreenish(n))
            return fail("drag wants X1 Y1 X2 Y2 (within ±100000)");
        c.kind = ScriptCommand::Kind::Drag;
        c.x1 = float(n[0]);
        c.y1 = float(n[1]);
        c.x2 = float(n[2]);
        c.y2 = float(n[3]);
    } else if (cmd == "tapnode") {
        if (w.size() != 2) return fail("tapnode wants one NAME");
        c.kind = ScriptCommand::Kind::TapNode;
        c.text = w[1];
    } else if (cmd == "key") {
        static const std::vector<std::string> kKeys = {"up", "down", "left", "right", "enter", "space"};
        const bool known = w.size() == 2 && (w[1] == "back" || std::find(kKeys.begin(), kKeys.end(), w[1]) != kKeys.end());
        if (!known) return fail("key wants back, up, down, left, right, enter or space");
        // "back" has a kind of its own; the other keys share one and are told apart by text.
        c.kind = w[1] == "back" ? ScriptCommand::Kind::KeyBack : ScriptCommand::Kind::Key;
        c.text = w[1];
    } else if (cmd == "type") {
        // Everything after "type " is the text, inner spaces included.
        const std::string_view rest = trim(line.substr(4));
        if (rest.empty()) return fail("type wants TEXT");
        c.kind = ScriptCommand::Kind::Type;
        // Cut from the line and not joined from w, which would lose the spacing: "type a  b" keeps
        // both spaces between a and b.
        c.text = std::string(rest);
    } else if (cmd == "screenshot") {
        if (w.size() != 2) return fail("screenshot wants one FILE");
        c.kind = ScriptCommand::Kind::Screenshot;
        c.text = w[1];
    } else if (cmd == "quit") {
        if (w.size() != 1) return fail("quit takes nothing");
        c.kind = ScriptCommand::Kind::Quit;
    } else {
        const ScriptCommandShape* shape = nullptr;
        // The search does not stop at a match, so of two shapes with the same name the last one
        // counts.
        for (const ScriptCommandShape& s : shapes)
            if (s.name == cmd) shape = &s;
        if (!shape) return fail("unknown command \"" + cmd + "\"");
        if (w.size() != shape->args.size() + 1) return fail(cmd + " wants " + shape->usage);
        for (size_t i = 0; i < shape->args.size(); ++i)
            if (shape->args[i] == ScriptCommandShape::Arg::Integer && !isInteger(w[i + 1]))
                return fail(cmd + " wants " + shape->usage + " (whole numbers)");
        c.kind = ScriptCommand::Kind::Program;
        c.text = cmd;
        // Arguments stay text here; intArg converts the whole numbers when they are asked for.
        c.args.assign(w.begin() + 1, w.end());
    }
    command = std::move(c);
    return true;
}

bool SessionScript::parse(std::string_view text, SessionScript& out, std::string& error,
                          std::string_view source, const ScriptCommandShapes& shapes) {
    SessionScript script;
    int lineNo = 0;
    size_t pos = 0;
    // With <=, empty text and the end after a final newline each count as one more blank line,
    // which adds no command. At the last line eol is text.size(), so pos moves past it and the
    // loop ends.
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view raw = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        std::optional<ScriptCommand> c;
        std::string what;
        if (!parseLine(raw, lineNo, shapes, c, what)) {
            error = std::string(source) + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        }
        if (c) script.commands_.push_back(std::move(*c));
    }
    // Reached only when every line was accepted; until then out keeps its old content.
    out = std::move(script);
    return true;
}

bool SessionScript::load(const std::string& path, SessionScript& out, std::string& error,
                         const ScriptCommandShapes& shapes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = path + ": is a directory, not a script";
        return false;
    }
    // Anything but a regular file counts as size 0 here, and a failed query is ignored: a missing
    // file is reported by fopen, and the bounded read below catches the rest.
    const uintmax_t size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
    if (!ec && size > kMaxBytes) {
        error = path + ": the script is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(kMaxBytes) + " a script may have";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = path + ": cannot read the script";
        return false;
    }
    // Bounded even when the size was unknown (a pipe) or the file grew since.
    std::string text(kMaxBytes + 1, '\0');
    // The buffer has one byte more than the limit, so a longer file shows itself as got >
    // kMaxBytes without being read to its end.
    const size_t got = std::fread(text.data(), 1, text.size(), f);
    // A short read can mean the end or an error, and only the stream can tell, so it is asked
    // before being closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        error = path + ": cannot read the script";
        return false;
    }
    if (got > kMaxBytes) {
        error = path + ": the script is more than the " + std::to_string(kMaxBytes) +
                " bytes a script may have";
        return false;
    }
    text.resize(got);
    return parse(text, out, error, path, shapes);
}

}  // namespace zen
