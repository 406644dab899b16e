// Parsing and loading of scripted sessions: every command form, errors that name the line, and
// the files a script may come from.
#include "engine/sdl/SessionScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using zen::ScriptCommand;
using zen::SessionScript;
using Kind = ScriptCommand::Kind;

TEST(SessionScript, ParsesEveryCommandWithItsLine) {
    SessionScript s;
    std::string error;
    ASSERT_TRUE(SessionScript::parse("# a comment\n"
                                     "wait 0.5\n"
                                     "\n"
                                     "tap 360 640\r\n"
                                     "\v\f\n"  // only white space the word splitter also skips
                                     "tapnode Button_play\n"
                                     "  drag 10 20 30.5 -40\n"
                                     "key back\n"
                                     "type  Zoë 中文 two words \n"
                                     "screenshot out/shot.png\n"
                                     "quit",
                                     s, error))
        << error;
    const auto& c = s.commands();
    // Eleven lines less the three that hold no command. It is an ASSERT because the checks below
    // index up to c[7].
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_FLOAT_EQ(c[1].x1, 360);
    EXPECT_FLOAT_EQ(c[1].y1, 640);
    EXPECT_EQ(c[2].kind, Kind::TapNode);
    EXPECT_EQ(c[2].line, 6);
    EXPECT_EQ(c[2].text, "Button_play");
    EXPECT_EQ(c[3].kind, Kind::Drag);
    EXPECT_FLOAT_EQ(c[3].x2, 30.5f);
    EXPECT_FLOAT_EQ(c[3].y2, -40);
    EXPECT_EQ(c[4].kind, Kind::KeyBack);
    EXPECT_EQ(c[5].kind, Kind::Type);
    // White space around the text is trimmed, here two blanks before and one after, while the
    // blanks between words and the UTF-8 bytes stay as written.
    EXPECT_EQ(c[5].text, "Zoë 中文 two words");
    EXPECT_EQ(c[6].kind, Kind::Screenshot);
    EXPECT_EQ(c[6].text, "out/shot.png");
    EXPECT_EQ(c[7].kind, Kind::Quit);
    EXPECT_EQ(c[7].line, 11);
}

TEST(SessionScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is only the start of the message. The numbers cover values that parse but
    // are out of range, such as 1e308 seconds, as well as nan. "quit\ntap 1" shows that parsing
    // goes on past quit, so a mistake after it is still reported, and "\n\ndrag 1 2 3" that blank
    // lines count towards the number.
    const Case cases[] = {
        {"wait\n", "demo:1: wait"},
        {"wait -1\n", "demo:1: wait"},
        {"wait 1e308\n", "demo:1: wait wants SECONDS from 0 to 3600"},  // would never end
        {"wait nan\n", "demo:1: wait"},
        {"tap 1e30 5\n", "demo:1: tap wants X Y (within"},
        {"drag 0 0 5 -1e9\n", "demo:1: drag"},
        {"quit\ntap 1\n", "demo:2: tap"},
        {"tap 1 2 3\n", "demo:1: tap"},
        {"tap 1 two\n", "demo:1: tap"},
        {"\n\ndrag 1 2 3\n", "demo:3: drag"},
        {"key home\n", "demo:1: key"},
        {"type   \n", "demo:1: type"},
        {"tapnode\n", "demo:1: tapnode"},
        {"screenshot\n", "demo:1: screenshot"},
        {"quit now\n", "demo:1: quit"},
        {"wait 1\njump 3\n", "demo:2: unknown command \"jump\""},
    };
    for (const Case& c : cases) {
        SessionScript s;
        std::string error;
        EXPECT_FALSE(SessionScript::parse(c.text, s, error, "demo")) << c.text;
        // rfind with position 0 can match only at the very start, which makes this a "starts with"
        // check.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

TEST(SessionScript, OverlongLinesAreRefusedNamingTheirLine) {
    // "type " adds 5 bytes to the 4096 x's, which gives the 4101 in the message; the newline is
    // not counted.
    const std::string text = "wait 1\ntype " + std::string(SessionScript::kMaxLineBytes, 'x') + "\nquit\n";
    SessionScript s;
    std::string error;
    EXPECT_FALSE(SessionScript::parse(text, s, error, "demo"));
    EXPECT_EQ(error, "demo:2: the line is 4101 bytes long, more than the 4096 a line may have");
    // Just within the cap is fine.
    ASSERT_TRUE(SessionScript::parse("type " + std::string(SessionScript::kMaxLineBytes - 5, 'x'), s, error)) << error;
}

TEST(SessionScript, LoadTakesEmptyFilesAndRefusesDirectoriesHugeAndMissingFiles) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zintra-scripts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string empty = dir + "/empty.txt", huge = dir + "/huge.txt", atCap = dir + "/cap.txt";
    // Opening the stream is what creates the file. Each of these streams is a temporary that
    // closes at the end of its statement, so the contents are on disk before load reads them.
    std::ofstream(empty).flush();
    std::ofstream(huge) << std::string(SessionScript::kMaxBytes + 1, '#');
    // "quit\n#\n" is 7 bytes, so the file is exactly kMaxBytes long: the largest size accepted,
    // and one byte less than huge.
    std::ofstream(atCap) << std::string(SessionScript::kMaxBytes - 7, '\n') << "quit\n#\n";

    SessionScript s;
    std::string error;
    EXPECT_TRUE(SessionScript::load(empty, s, error)) << error;
    // An empty script is a success with no commands, not an error.
    EXPECT_TRUE(s.commands().empty());
    EXPECT_TRUE(SessionScript::load(atCap, s, error)) << error;
    EXPECT_EQ(s.commands().size(), 1u);

    struct Case {
        std::string path, expected;
    };
    // Every message starts with the path itself, where parse errors start with the script's name
    // and a line number.
    for (const Case& c : {Case{dir, dir + ": is a directory, not a script"},
                          Case{huge, huge + ": the script is 1048577 bytes, more than the 1048576"},
                          Case{"/nonexistent/zintra.script", "/nonexistent/zintra.script: cannot read"}}) {
        EXPECT_FALSE(SessionScript::load(c.path, s, error)) << c.path;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
    }
    // The checks since the directory was made are all EXPECTs, so a failed one still reaches this
    // clean-up.
    std::filesystem::remove_all(dir);
}

TEST(SessionScript, ProgramCommandsParseByTheirShapeAndTheBuiltInsStayFirst) {
    using Arg = zen::ScriptCommandShape::Arg;
    // A shape is the command's name, the kind of each argument in order, and the usage text that
    // errors quote after "wants".
    const zen::ScriptCommandShapes shapes = {
        {"tapcell", {Arg::Integer, Arg::Integer}, "ROW COL"},
        {"dumpboard", {Arg::Word}, "FILE"},
        {"tap", {Arg::Word}, "NAME"},  // cannot take over a built-in command
    };
    SessionScript s;
    std::string error;
    ASSERT_TRUE(SessionScript::parse("tapcell 3 -1\ndumpboard out/board.txt\ntap 1 2\n", s, error,
                                     "demo", shapes))
        << error;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 3u);
    // All program commands share one kind; text holds the command's name and args its words, which
    // intArg reads as numbers by index.
    EXPECT_EQ(c[0].kind, Kind::Program);
    EXPECT_EQ(c[0].text, "tapcell");
    EXPECT_EQ(c[0].intArg(0), 3);
    EXPECT_EQ(c[0].intArg(1), -1);
    EXPECT_EQ(c[1].args, std::vector<std::string>{"out/board.txt"});
    // Two numbers would not fit the one-word shape also named tap, so this parsed by the built-in
    // rule.
    EXPECT_EQ(c[2].kind, Kind::Tap);

    struct Case {
        const char* text;
        const char* expected;
    };
    // A wrong number of arguments gets the bare usage text. "(whole numbers)" is added when the
    // count is right but an Integer is not one, like 2.5, or does not fit, like 99999999999.
    const Case cases[] = {
        {"tapcell 1\n", "demo:1: tapcell wants ROW COL"},
        {"\ntapcell 1 2 3\n", "demo:2: tapcell wants ROW COL"},
        {"tapcell 1 2.5\n", "demo:1: tapcell wants ROW COL (whole numbers)"},
        {"tapcell 1 99999999999\n", "demo:1: tapcell wants ROW COL (whole numbers)"},
        {"dumpboard\n", "demo:1: dumpboard wants FILE"},
        {"dumpbored x\n", "demo:1: unknown command \"dumpbored\""},
    };
    for (const Case& k : cases) {
        EXPECT_FALSE(SessionScript::parse(k.text, s, error, "demo", shapes)) << k.text;
        // The whole message is compared here, not just its start. error is shared by all the
        // cases, so each refusal has to replace the text of the one before.
        EXPECT_EQ(error, k.expected);
    }
    // Without the program's shapes they are unknown.
    EXPECT_FALSE(SessionScript::parse("tapcell 1 2\n", s, error, "demo"));
    // Shapes count only for the call they are passed to; the earlier parses into the same s leave
    // nothing behind.
    EXPECT_EQ(error, "demo:1: unknown command \"tapcell\"");
}

TEST(SessionScript, KeyNamesTheBoardKeysBesideBack) {
    SessionScript s;
    std::string error;
    ASSERT_TRUE(SessionScript::parse("key back\nkey up\nkey down\nkey left\nkey right\nkey enter\n"
                                     "key space\n",
                                     s, error))
        << error;
    ASSERT_EQ(s.commands().size(), 7u);
    EXPECT_EQ(s.commands()[0].kind, Kind::KeyBack);
    const char* names[] = {"up", "down", "left", "right", "enter", "space"};
    // Back has a kind of its own, while the other six share Kind::Key and differ by text; i + 1
    // steps over back at index 0.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.commands()[i + 1].kind, Kind::Key);
        EXPECT_EQ(s.commands()[i + 1].text, names[i]);
    }
    // Key names are matched with their case.
    EXPECT_FALSE(SessionScript::parse("key Up\n", s, error, "demo"));
    EXPECT_EQ(error, "demo:1: key wants back, up, down, left, right, enter or space");
}
