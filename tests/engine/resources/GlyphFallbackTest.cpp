// The glyph fallback: Chinese in a Latin font drawn from the CJK font on the same baseline, and
// characters neither font has (emoji) left out instead of drawn as boxes.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/resources/FontCache.h"

namespace {

const std::string kGameFont = ZINTRA_ASSET_DIR "/fonts/Berlin Sans FB Demi Bold.ttf";
const std::string kCjkFont = ZINTRA_ASSET_DIR "/fonts/DroidSansFallback.ttf";
const std::string kStar = "\xE6\x98\x9F";  // 星
const std::string kLatin = "Orbit Drop ";

// An alpha map of a label's picture or of a surface, and where its ink is.
struct Ink {
    int w = 0, h = 0;
    std::vector<uint8_t> alpha;

    uint8_t at(int x, int y) const { return alpha[size_t(y) * w + x]; }
    // The lowest row with ink among columns [x0, x1); -1 when there is none.
    int bottom(int x0, int x1) const {
        for (int y = h - 1; y >= 0; --y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                if (at(x, y) > 128) return y;
        return -1;
    }
    int count(int x0, int x1) const {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) n += at(x, y) > 128;
        return n;
    }
};

Ink inkOf(zen::Label* label) {
    const zen::Texture* texture = label->renderedTexture();
    Ink ink;
    if (!texture) return ink;
    ink.w = texture->pixelsWide();
    ink.h = texture->pixelsHigh();
    for (size_t i = 3; i < texture->pixels().size(); i += 4) ink.alpha.push_back(texture->pixels()[i]);
    return ink;
}

Ink inkOf(SDL_Surface* surface) {
    Ink ink;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    ink.w = rgba->w;
    ink.h = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) ink.alpha.push_back(row[x * 4 + 3]);
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(surface);
    return ink;
}

class GlyphFallbackTest : public ::testing::Test {
protected:
    void SetUp() override { useFallback({kCjkFont}); }
    void TearDown() override {
        useFallback({zen::FontCache::kGlyphFallbackAsset, zen::FontCache::glyphFallbackSystemPath()});
        zen::Director::getInstance()->reset();
    }
    static void useFallback(std::vector<std::string> names) {
        zen::FontCache::getInstance()->clear();
        zen::FontCache::getInstance()->setGlyphFallbacks(std::move(names));
    }
    static std::shared_ptr<zen::Font> game(int points) {
        return zen::FontCache::getInstance()->getFont(kGameFont, points);
    }
};

TEST_F(GlyphFallbackTest, TheFallbackIsSizedToTheGameFontsAscent) {
    for (int points : {12, 32, 48, 80}) {
        SCOPED_TRACE(points);
        auto font = game(points);
        ASSERT_TRUE(font);
        EXPECT_FALSE(font->hasGlyph(U'\u661F'));
        const zen::Font* cjk = font->glyphFallback();
        ASSERT_NE(cjk, nullptr);
        EXPECT_TRUE(cjk->hasGlyph(U'\u661F'));
        // As tall as it can be without pushing the line's baseline down.
        EXPECT_LE(cjk->baseline(), font->baseline());
        EXPECT_GE(cjk->baseline(), font->baseline() - 2);
        EXPECT_LT(cjk->pointSize(), points) << "the CJK font's ascent is the larger at one size";
        EXPECT_TRUE(cjk->isBold()) << "regular strokes beside the bold game font are emboldened";
        // Mixed text is as wide as its pieces, each measured in the font that draws it.
        EXPECT_NEAR(font->textWidth(kLatin + kStar), font->textWidth(kLatin) + cjk->textWidth(kStar), 1);
        EXPECT_GT(cjk->textWidth(kStar), points / 2);
    }
    // The outlined variant draws its Chinese from an outlined fallback of the same size.
    auto outlined = zen::FontCache::getInstance()->getFont(kGameFont, 32, 3);
    ASSERT_NE(outlined->glyphFallback(), nullptr);
    EXPECT_EQ(outlined->glyphFallback()->outline(), 3);
    EXPECT_EQ(outlined->glyphFallback()->pointSize(), game(32)->glyphFallback()->pointSize());
}

TEST_F(GlyphFallbackTest, CharactersNeitherFontHasTakeNoRoomAndDrawNothing) {
    auto font = game(32);
    const std::vector<std::string> nothing = {
        "\xF0\x9F\x98\x80",                          // 😀
        "\xE2\x9D\xA4\xEF\xB8\x8F",                  // ❤️ with its variation selector
        "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",          // 👍 with a skin tone
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA7",  // 👨‍👧 joined
        "\xFF\xFE",                                  // stray bytes
    };
    for (const std::string& text : nothing) {
        SCOPED_TRACE(text);
        EXPECT_EQ(font->textWidth(text), 0);
        EXPECT_EQ(font->renderLine(text), nullptr);
        EXPECT_FLOAT_EQ(font->textWidth("A" + text + "B"), font->textWidth("AB"));
    }
    // In a label the emoji leaves no gap and no box: the picture is that of the text without it.
    auto* with = zen::Label::createWithTTF("A\xF0\x9F\x98\x80" "B", kGameFont, 32);
    auto* without = zen::Label::createWithTTF("AB", kGameFont, 32);
    EXPECT_EQ(with->getContentSize(), without->getContentSize());
    EXPECT_EQ(inkOf(with).alpha, inkOf(without).alpha);
    auto* alone = zen::Label::createWithTTF("\xF0\x9F\x98\x80", kGameFont, 32);
    EXPECT_EQ(inkOf(alone).count(0, 1 << 20), 0);
}

TEST_F(GlyphFallbackTest, AMixedLineDrawsTheChineseGlyphOnTheGameFontsBaseline) {
    constexpr int kPoints = 48;
    auto font = game(kPoints);
    const zen::Font* cjk = font->glyphFallback();
    ASSERT_NE(cjk, nullptr);
    zen::RefPtr<zen::Label> label(zen::Label::createWithTTF(kLatin + kStar, kGameFont, kPoints));
    const Ink mixed = inkOf(label.get());
    const int starLeft = int(std::lround(font->textWidth(kLatin)));
    const int starRight = starLeft + int(std::ceil(cjk->textWidth(kStar)));

    // The glyph itself, pixel for pixel where the fallback draws it alone, moved onto the line's
    // baseline.
    const Ink star = inkOf(cjk->renderLine(kStar));
    const int dy = font->baseline() - cjk->baseline();
    int differing = 0;
    for (int y = 0; y < star.h; ++y)
        for (int x = 0; x < star.w; ++x)
            if (y + dy < mixed.h && x + starLeft < mixed.w)
                differing += std::abs(int(star.at(x, y)) - int(mixed.at(x + starLeft, y + dy))) > 8;
    EXPECT_LE(differing, 4);
    EXPECT_GT(mixed.count(starLeft, starRight), 150);

    // Its foot sits as far from the baseline as it does in its own font, within a pixel; the
    // Latin letters keep theirs ("D" stands on the baseline).
    const int footMixed = mixed.bottom(starLeft, starRight) - font->baseline();
    const int footAlone = star.bottom(0, star.w) - cjk->baseline();
    EXPECT_LE(std::abs(footMixed - footAlone), 1);
    const int dLeft = int(font->textWidth("Orbit ")), dRight = int(font->textWidth("Orbit D"));
    EXPECT_NEAR(mixed.bottom(dLeft, dRight), font->baseline() - 1, 1);

    // The game font alone draws its missing-glyph box there: a different shape.
    const Ink boxed = inkOf(TTF_RenderUTF8_Blended(font->handle(), (kLatin + kStar).c_str(),
                                                   SDL_Color{255, 255, 255, 255}));
    int changed = 0, inked = 0;
    for (int y = 0; y < std::min(mixed.h, boxed.h); ++y) {
        for (int x = starLeft; x < std::min({starRight, mixed.w, boxed.w}); ++x) {
            const bool a = mixed.at(x, y) > 128, b = boxed.at(x, y) > 128;
            changed += a != b;
            inked += a || b;
        }
    }
    EXPECT_GT(changed, inked / 2) << "the glyph is not the box";
}

TEST_F(GlyphFallbackTest, AnOutlinedMixedLineOutlinesTheChineseGlyphToo) {
    constexpr int kOutline = 3;
    zen::RefPtr<zen::Label> plain(zen::Label::createWithTTF(kLatin + kStar, kGameFont, 40));
    const Ink glyphs = inkOf(plain.get());
    zen::RefPtr<zen::Label> label(zen::Label::createWithTTF(kLatin + kStar, kGameFont, 40));
    label->enableOutline(zen::Color4B(0, 0, 255, 255), kOutline);
    const zen::Texture* texture = label->renderedTexture();
    ASSERT_NE(texture, nullptr);
    auto font = game(40);
    EXPECT_FLOAT_EQ(label->getContentSize().width, font->textWidth(kLatin + kStar) + 2 * kOutline);
    const int starLeft = int(std::lround(font->textWidth(kLatin)));
    const int starRight = starLeft + int(font->glyphFallback()->textWidth(kStar));
    // Where the plain line has the glyph, the outlined one has it too, moved in by the outline,
    // and the blue outline reaches past it on every side.
    int glyph = 0, misplaced = 0;
    int glyphBox[4] = {1 << 20, 1 << 20, -1, -1}, blueBox[4] = {1 << 20, 1 << 20, -1, -1};
    auto grow = [](int* box, int x, int y) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    };
    for (int y = 0; y < texture->pixelsHigh(); ++y) {
        for (int x = starLeft; x < texture->pixelsWide(); ++x) {
            const uint8_t* p = &texture->pixels()[(size_t(y) * texture->pixelsWide() + x) * 4];
            if (p[3] > 200 && p[0] < 40 && p[2] > 200) grow(blueBox, x, y);
            const int gx = x - kOutline, gy = y - kOutline;
            if (gx < starLeft || gx >= starRight || gy < 0 || gy >= glyphs.h || glyphs.at(gx, gy) < 230)
                continue;
            ++glyph;
            grow(glyphBox, x, y);
            misplaced += !(p[3] > 200 && p[0] > 200 && p[1] > 200);
        }
    }
    EXPECT_GT(glyph, 100);
    EXPECT_LE(misplaced, glyph / 20);
    EXPECT_LE(blueBox[0], glyphBox[0] - 2);
    EXPECT_LE(blueBox[1], glyphBox[1] - 2);
    EXPECT_GE(blueBox[2], glyphBox[2] + 2);
    EXPECT_GE(blueBox[3], glyphBox[3] + 2);
}

// Chinese has no spaces: a line breaks between any two characters, but never before a comma or
// a closing mark, and a Latin word inside Chinese stays whole.
TEST_F(GlyphFallbackTest, ChineseWrapsBetweenCharactersButNotBeforeItsPunctuation) {
    auto font = game(30);
    const std::vector<std::string> texts = {
        "点击两个或更多相连的同色星星，即可消除！",
        "玩游戏赢取 PayPal 礼品卡！每天签到和幸运转盘最多可得",
        "Tap 两颗或更多相连的同色星星（一次）。",
    };
    const std::vector<std::string> neverFirst = {"，", "！", "。", "）"};
    for (const std::string& text : texts) {
        for (float width : {110.0f, 170.0f, 260.0f}) {
            SCOPED_TRACE(text + " in " + std::to_string(int(width)));
            const std::vector<std::string> lines = font->wrap(text, width);
            EXPECT_GT(lines.size(), 1u);
            std::string joined;
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_LE(font->textWidth(lines[i]), width);
                for (const std::string& mark : neverFirst) EXPECT_NE(lines[i].rfind(mark, 0), 0u) << lines[i];
                EXPECT_NE(lines[i].back(), ' ');
                const bool spaced = !joined.empty() && text[joined.size()] == ' ';
                joined += (spaced ? " " : "") + lines[i];
            }
            EXPECT_EQ(joined, text) << "nothing lost or added but the spaces at the breaks";
            if (text.find("PayPal") != std::string::npos) {
                bool whole = false;
                for (const std::string& line : lines) whole |= line.find("PayPal") != std::string::npos;
                EXPECT_TRUE(whole);
            }
        }
    }
    // A line starting in English is filled up with the Chinese after it, not left short.
    const std::vector<std::string> lines = font->wrap("Zintra 已在使用此存档运行", 200);
    EXPECT_GT(lines[0].size(), std::string("Zintra ").size());
}

TEST_F(GlyphFallbackTest, WithoutAFallbackFontOneLineSaysSoAndTheLatinStillDraws) {
    useFallback({"fonts/no-such-font.ttf"});
    std::vector<std::string> lines;
    zen::LogSink previous = zen::setLogSink([&](zen::LogLevel level, std::string_view, std::string_view m) {
        if (level >= zen::LogLevel::Warn) lines.emplace_back(m);
    });
    auto font = game(30);
    EXPECT_EQ(font->glyphFallback(), nullptr);
    EXPECT_FLOAT_EQ(font->textWidth("Zintra " + kStar), font->textWidth("Zintra "));
    auto* label = zen::Label::createWithTTF("Zintra " + kStar, kGameFont, 30);
    EXPECT_GT(inkOf(label).count(0, 1 << 20), 100);
    game(31)->glyphFallback();
    zen::setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
}

// A damaged fallback file is reported once and passed over for the next one in the list.
TEST_F(GlyphFallbackTest, ADamagedFallbackFileIsPassedOverOnce) {
    const std::string damaged = ::testing::TempDir() + "/zintra-damaged-cjk.ttf";
    {
        std::ifstream in(kCjkFont, std::ios::binary);
        std::vector<char> head(4096);
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(damaged, std::ios::binary).write(head.data(), std::streamsize(head.size()));
    }
    useFallback({damaged, kCjkFont});
    std::vector<std::string> lines;
    zen::LogSink previous = zen::setLogSink([&](zen::LogLevel level, std::string_view, std::string_view m) {
        if (level >= zen::LogLevel::Warn) lines.emplace_back(m);
    });
    for (int points : {20, 24, 30}) {
        const zen::Font* cjk = game(points)->glyphFallback();
        ASSERT_NE(cjk, nullptr);
        EXPECT_EQ(cjk->path(), kCjkFont);
    }
    zen::setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
    std::remove(damaged.c_str());
}

}  // namespace
