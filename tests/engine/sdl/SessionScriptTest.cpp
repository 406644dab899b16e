// Parsing of scripted sessions: every command form, and errors that name the line.
#include "engine/sdl/SessionScript.h"

#include <gtest/gtest.h>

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
                                     "tapnode Button_play\n"
                                     "  drag 10 20 30.5 -40\n"
                                     "key back\n"
                                     "type  Zoë 中文 two words \n"
                                     "screenshot out/shot.png\n"
                                     "quit",
                                     s, error))
        << error;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.5);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, Kind::Tap);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_FLOAT_EQ(c[1].x1, 360);
    EXPECT_FLOAT_EQ(c[1].y1, 640);
    EXPECT_EQ(c[2].kind, Kind::TapNode);
    EXPECT_EQ(c[2].text, "Button_play");
    EXPECT_EQ(c[3].kind, Kind::Drag);
    EXPECT_FLOAT_EQ(c[3].x2, 30.5f);
    EXPECT_FLOAT_EQ(c[3].y2, -40);
    EXPECT_EQ(c[4].kind, Kind::KeyBack);
    EXPECT_EQ(c[5].kind, Kind::Type);
    EXPECT_EQ(c[5].text, "Zoë 中文 two words");
    EXPECT_EQ(c[6].kind, Kind::Screenshot);
    EXPECT_EQ(c[6].text, "out/shot.png");
    EXPECT_EQ(c[7].kind, Kind::Quit);
    EXPECT_EQ(c[7].line, 10);
}

TEST(SessionScript, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"wait\n", "demo:1: wait"},
        {"wait -1\n", "demo:1: wait"},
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
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

TEST(SessionScript, MissingFileIsAnError) {
    SessionScript s;
    std::string error;
    EXPECT_FALSE(SessionScript::load("/nonexistent/zintra.script", s, error));
    EXPECT_NE(error.find("/nonexistent/zintra.script"), std::string::npos);
}
