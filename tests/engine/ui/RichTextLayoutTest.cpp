// Line breaking of text pieces and boxes with a fixed-width test font (10 per character).
#include "engine/ui/RichTextLayout.h"

#include <gtest/gtest.h>

#include "engine/ui/Utf8.h"

using zen::RichTextLayout;

namespace {

RichTextLayout::Piece text(std::string s, float lineHeight = 20) {
    RichTextLayout::Piece p;
    p.text = std::move(s);
    p.lineHeight = lineHeight;
    p.measure = [](std::string_view t) { return 10.0f * static_cast<float>(zen::Utf8::length(t)); };
    return p;
}

RichTextLayout::Piece box(float w, float h) {
    RichTextLayout::Piece p;
    p.isText = false;
    p.boxWidth = w;
    p.boxHeight = h;
    return p;
}

std::vector<std::string> lineTexts(const RichTextLayout::Result& r) {
    std::vector<std::string> out;
    for (const auto& line : r.lines) {
        std::string s;
        for (const auto& run : line.runs) s += run.text.empty() ? "[]" : run.text;
        out.push_back(s);
    }
    return out;
}

TEST(RichTextLayout, WrapsAtSpacesWithinTheWidth) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 80, {"aaa bbb", "ccc"}},      // the space before the break takes no room
        {"aaa bbb ccc", 0, {"aaa bbb ccc"}},          // no width: no wrapping
        {"aaa\nbbb", 200, {"aaa", "bbb"}},
        {"abcdefghijkl", 50, {"abcde", "fghij", "kl"}},  // a long word is cut by characters
        {"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", 20, {"\xE4\xB8\xAD\xE4\xB8\xAD", "\xE4\xB8\xAD"}},
        {"aa   bb", 30, {"aa", "bb"}},                // spaces neither end nor start a line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = RichTextLayout::layout({text(c.text)}, c.width);
        EXPECT_EQ(lineTexts(r), c.lines);
        if (c.width > 0) {
            for (const auto& line : r.lines) EXPECT_LE(line.width, c.width);
        }
    }
}

TEST(RichTextLayout, MixesPiecesAndBoxesAndStacksLineHeights) {
    // "Get " (40) + box 40x40 + " coins now" -> wraps at 100.
    const auto r = RichTextLayout::layout({text("Get ", 20), box(40, 40), text(" coins now", 20)}, 100, 5);
    ASSERT_EQ(r.lines.size(), 2u);
    ASSERT_EQ(r.lines[0].runs.size(), 2u);
    EXPECT_EQ(r.lines[0].runs[1].piece, 1u);
    EXPECT_FLOAT_EQ(r.lines[0].runs[1].x, 40);
    EXPECT_FLOAT_EQ(r.lines[0].height, 40);  // the box is the tallest thing on its line
    EXPECT_EQ(lineTexts(r)[1], "coins now");
    EXPECT_FLOAT_EQ(r.lines[1].top, 45);
    EXPECT_FLOAT_EQ(r.height, 65);
    EXPECT_FLOAT_EQ(r.width, 90);
}

TEST(RichTextLayout, BoxWiderThanTheRoomGoesToTheNextLine) {
    const auto r = RichTextLayout::layout({text("abcdefgh"), box(40, 10)}, 100);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[1].runs[0].piece, 1u);
    EXPECT_FLOAT_EQ(r.lines[1].runs[0].x, 0);
}

}  // namespace
