// A scripted session: the commands of a script file, one a line, parsed with their line numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zen {

struct ScriptCommand {
    // Program: a command the program added to the language (ScriptCommandShape), named by text.
    enum class Kind { Wait, Tap, TapNode, Drag, KeyBack, Key, Type, Screenshot, Quit, Program };
    Kind kind = Kind::Quit;
    int line = 0;            // 1-based line in the script, for error messages
    double seconds = 0.0;    // Wait
    float x1 = 0, y1 = 0;    // Tap, Drag start (design coordinates)
    float x2 = 0, y2 = 0;    // Drag end
    std::string text;        // TapNode name, Key name, Type text, Screenshot file, Program name
    std::vector<std::string> args;  // Program: the words after the name, checked against its shape

    // A Program argument the shape calls an integer (the parser has checked it is one).
    int intArg(size_t i) const;
};

// A command the program adds to the script language, so the engine can run game commands it
// knows nothing about: its name, the kind of each argument, and its line for the usage text.
struct ScriptCommandShape {
    enum class Arg { Integer, Word };
    std::string name;
    std::vector<Arg> args;
    std::string usage;  // e.g. "tapcell ROW COL": shown when a line does not fit the shape
};
using ScriptCommandShapes = std::vector<ScriptCommandShape>;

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
    // Program commands are those of `shapes`; the built-in ones keep their names.
    static bool parse(std::string_view text, SessionScript& out, std::string& error,
                      std::string_view source = "script", const ScriptCommandShapes& shapes = {});
    // Reads at most kMaxBytes (a larger file is refused before it is read); a directory or an
    // unreadable file is an error naming the path. An empty file is an empty session.
    static bool load(const std::string& path, SessionScript& out, std::string& error,
                     const ScriptCommandShapes& shapes = {});
    // One line of a script (as read, line end removed) numbered lineNo. Sets `command` for a
    // command, leaves it empty for a blank or comment line; false with `what` (without the line
    // number) when the line is wrong. Lines read one at a time from a pipe go through here too.
    static bool parseLine(std::string_view raw, int lineNo, const ScriptCommandShapes& shapes,
                          std::optional<ScriptCommand>& command, std::string& what);

    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace zen
