// A scripted session: the commands of a script file, one a line, parsed with their line numbers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zen {

struct ScriptCommand {
    enum class Kind { Wait, Tap, TapNode, Drag, KeyBack, Type, Screenshot, Quit };
    Kind kind = Kind::Quit;
    int line = 0;            // 1-based line in the script, for error messages
    double seconds = 0.0;    // Wait
    float x1 = 0, y1 = 0;    // Tap, Drag start (design coordinates)
    float x2 = 0, y2 = 0;    // Drag end
    std::string text;        // TapNode name, Type text, Screenshot file
};

class SessionScript {
public:
    // A script is a short list of commands; anything larger is a wrong file, not a session.
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLineBytes = 4096;
    // A wait longer than an hour is a typo that would hold the program for good.
    static constexpr double kMaxWaitSeconds = 3600;
    // Taps and drags far outside any screen are typos too.
    static constexpr double kMaxCoordinate = 100000;

    // Blank lines and lines starting with '#' are skipped. On the first bad line returns false and
    // sets error to "<source>:<line>: <what is wrong>".
    static bool parse(std::string_view text, SessionScript& out, std::string& error,
                      std::string_view source = "script");
    // Reads at most kMaxBytes (a larger file is refused before it is read); a directory or an
    // unreadable file is an error naming the path. An empty file is an empty session.
    static bool load(const std::string& path, SessionScript& out, std::string& error);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace zen
