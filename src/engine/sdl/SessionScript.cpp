// A scripted session: the commands of a script file, one a line, parsed with their line numbers.
#include "engine/sdl/SessionScript.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace zen {
namespace {

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n";
    const size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::istringstream in{std::string(s)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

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
    if (w.size() != count + 1) return false;
    out.clear();
    for (size_t i = 1; i < w.size(); ++i) {
        double v;
        if (!toNumber(w[i], v)) return false;
        out.push_back(v);
    }
    return true;
}

}  // namespace

bool SessionScript::parse(std::string_view text, SessionScript& out, std::string& error,
                          std::string_view source) {
    SessionScript script;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = trim(text.substr(pos, eol - pos));
        pos = eol + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;

        auto fail = [&](const std::string& what) {
            error = std::string(source) + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        const std::vector<std::string> w = words(line);
        const std::string& cmd = w.front();
        ScriptCommand c;
        c.line = lineNo;
        std::vector<double> n;
        if (cmd == "wait") {
            if (!numbers(w, 1, n) || n[0] < 0) return fail("wait wants SECONDS >= 0");
            c.kind = ScriptCommand::Kind::Wait;
            c.seconds = n[0];
        } else if (cmd == "tap") {
            if (!numbers(w, 2, n)) return fail("tap wants X Y");
            c.kind = ScriptCommand::Kind::Tap;
            c.x1 = float(n[0]);
            c.y1 = float(n[1]);
        } else if (cmd == "drag") {
            if (!numbers(w, 4, n)) return fail("drag wants X1 Y1 X2 Y2");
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
            if (w.size() != 2 || w[1] != "back") return fail("key knows only \"back\"");
            c.kind = ScriptCommand::Kind::KeyBack;
        } else if (cmd == "type") {
            // Everything after "type " is the text, inner spaces included.
            const std::string_view rest = trim(line.substr(4));
            if (rest.empty()) return fail("type wants TEXT");
            c.kind = ScriptCommand::Kind::Type;
            c.text = std::string(rest);
        } else if (cmd == "screenshot") {
            if (w.size() != 2) return fail("screenshot wants one FILE");
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = w[1];
        } else if (cmd == "quit") {
            if (w.size() != 1) return fail("quit takes nothing");
            c.kind = ScriptCommand::Kind::Quit;
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
        script.commands_.push_back(std::move(c));
    }
    out = std::move(script);
    return true;
}

bool SessionScript::load(const std::string& path, SessionScript& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), out, error, path);
}

}  // namespace zen
