// Font metrics from a real TTF file and line wrapping, without a window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/resources/Font.h"
#include "engine/resources/FontCache.h"

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontTest, MetricsComeFromTheFontFile) {
    auto font = zen::FontCache::getInstance()->getFont(kFont, 30);
    ASSERT_TRUE(font);
    EXPECT_EQ(font.get(), zen::FontCache::getInstance()->getFont(kFont, 30).get());
    EXPECT_NEAR(font->lineHeight(), 35, 2);  // DejaVu Sans: about 1.16 em
    float one = font->textWidth("W");
    EXPECT_GT(one, 20);
    EXPECT_NEAR(font->textWidth("WWWW"), 4 * one, 2);
    EXPECT_EQ(font->textWidth(""), 0);
    auto bigger = zen::FontCache::getInstance()->getFont(kFont, 60);
    EXPECT_NEAR(bigger->textWidth("W"), 2 * one, 2);
}

// Sizes of one file share one open face: using one size in between never changes what another
// measures or draws.
TEST(FontTest, SizesOfOneFileMeasureAndDrawAsIfEachWereAlone) {
    zen::FontCache::getInstance();  // starts SDL_ttf
    const std::string text = "Claim a gift every day";
    const auto measure = [&](const zen::Font& f) {
        SDL_Surface* s = f.renderLine(text);
        const std::vector<int> shape = {int(f.textWidth(text)), int(f.lineHeight()), f.baseline(),
                                        s ? s->w : 0, s ? s->h : 0};
        if (s) SDL_FreeSurface(s);
        return shape;
    };
    std::vector<int> alone;
    {
        zen::Font small(kFont, 23, 2);
        alone = measure(small);
    }
    zen::Font small(kFont, 23, 2);
    zen::Font large(kFont, 61, 2);
    const std::vector<int> largeAlone = measure(large);
    EXPECT_EQ(measure(small), alone);
    EXPECT_EQ(measure(large), largeAlone);
    EXPECT_EQ(measure(small), alone);
    EXPECT_GT(largeAlone[0], alone[0]);
    EXPECT_EQ(small.baseline(), zen::Font(kFont, 23, 0).baseline()) << "the outline is not in it";
}

TEST(FontTest, MissingFontFallsBackToTheSystemFont) {
    auto font = zen::FontCache::getInstance()->getFont("fonts/none.ttf", 20);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->path(), zen::FontCache::fallbackFontPath());
}

TEST(FontTest, WrapsAtWordsThenCharactersAndKeepsLineBreaks) {
    auto font = zen::FontCache::getInstance()->getFont(kFont, 20);
    float word = font->textWidth("word");
    float space = font->textWidth("word word") - 2 * word;
    float fitsTwo = 2 * word + space + 1;
    struct Case {
        std::string text;
        float maxWidth;
        std::vector<std::string> lines;
    } cases[] = {
        {"word word word", fitsTwo, {"word word", "word"}},
        {"word word word", 0, {"word word word"}},
        {"one\ntwo", 0, {"one", "two"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"", 100, {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(font->wrap(c.text, c.maxWidth), c.lines) << c.text;

    // Text without spaces (e.g. Chinese) still wraps, and no line passes the limit.
    std::string cjk = "\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd";
    float limit = font->textWidth("\xe4\xbd\xa0\xe5\xa5\xbd") + 1;
    auto lines = font->wrap(cjk, limit);
    EXPECT_EQ(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_LE(font->textWidth(line), limit);
    // A single character wider than the limit still gets a line of its own.
    EXPECT_EQ(font->wrap("WW", 1), (std::vector<std::string>{"W", "W"}));
}

TEST(FontTest, SplitsUtf8IntoCharacters) {
    auto chars = zen::splitUtf8("a\xc3\xa9\xe4\xbd\xa0\xf0\x9f\x98\x80\xff");
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[1], "\xc3\xa9");
    EXPECT_EQ(chars[3].size(), 4u);
    EXPECT_EQ(chars[4], "\xff");  // a stray byte stays one character
}

}  // namespace
