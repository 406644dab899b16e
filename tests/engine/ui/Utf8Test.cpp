// Code-point and character counting and cutting of typed text.
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zen::Utf8;

namespace {

struct Case {
    const char* text;
    size_t length;
    const char* withoutLast;
};

TEST(Utf8, CountsAndDropsWholeCodePoints) {
    const Case cases[] = {
        {"", 0, ""},
        {"abc", 3, "ab"},
        {"caf\xC3\xA9", 4, "caf"},                         // é: 2 bytes
        {"\xE4\xB8\xAD\xE6\x96\x87", 2, "\xE4\xB8\xAD"},   // 中文: 3 bytes each
        {"a\xF0\x9F\x98\x80", 2, "a"},                     // emoji: 4 bytes
        {"\xC3", 1, ""},                                  // cut sequence: one bad byte
        {"a\xE4\xB8", 3, "a\xE4"},                        // two bad bytes, dropped one by one
        {"\xC0\xAF", 2, "\xC0"},                          // overlong '/' is not a character
        {"\xED\xA0\x80", 3, "\xED\xA0"},                  // surrogate is not a character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8::length(c.text), c.length);
        EXPECT_EQ(Utf8::dropLast(c.text), c.withoutLast);
    }
}

TEST(Utf8, PrefixNeverSplitsACharacter) {
    const std::string mixed = "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z";  // é 中 😀 z
    EXPECT_EQ(Utf8::prefix(mixed, 0), "");
    EXPECT_EQ(Utf8::prefix(mixed, 1), "\xC3\xA9");
    EXPECT_EQ(Utf8::prefix(mixed, 3), "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8::prefix(mixed, 99), mixed);
}

// Emoji built of several code points, accents typed apart and flags are each one character.
TEST(Utf8, CountsCutsAndDropsCharactersAsThePlayerSeesThem) {
    const std::string thumbs = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";            // 👍 + skin tone
    const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";                      // ❤ + emoji style
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D"
                               "\xF0\x9F\x91\xA7";                                 // 👨‍👩‍👧
    const std::string flag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";              // two indicators
    const std::string accent = "e\xCC\x81";                                       // e + combining acute
    struct Characters {
        std::string text;
        size_t count;
        std::string withoutLast;
    };
    const std::vector<Characters> cases = {
        {"", 0, ""},
        {"ab", 2, "a"},
        {"a" + thumbs, 2, "a"},
        {heart + heart, 2, heart},
        {family + "x", 2, family},
        {flag + flag, 2, flag},
        {flag + "\xF0\x9F\x87\xA8", 2, flag},  // a third indicator starts a new flag
        {"caf" + accent, 4, "caf"},
        {"\xCC\x81" "a", 2, "\xCC\x81"},       // a mark with nothing before it stands alone
        {"a\xE2\x80\x8D", 1, ""},               // a joiner at the end joins nothing more
        {"\xFF" + heart, 2, "\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8::characterCount(c.text), c.count);
        EXPECT_EQ(Utf8::dropLastCharacter(c.text), c.withoutLast);
        EXPECT_EQ(Utf8::characterPrefix(c.text, c.count), c.text);
        EXPECT_EQ(Utf8::characterPrefix(c.text, c.count == 0 ? 0 : c.count - 1), c.withoutLast);
    }
}

TEST(Utf8, SanitizeReplacesOnlyMalformedBytes) {
    EXPECT_TRUE(Utf8::isValid("\xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_FALSE(Utf8::isValid("ok\xFF"));
    EXPECT_EQ(Utf8::sanitize("a\xFF\xC3\xA9"), "a\xEF\xBF\xBD\xC3\xA9");
    EXPECT_EQ(Utf8::encode(0x1F600), "\xF0\x9F\x98\x80");
}

}  // namespace
