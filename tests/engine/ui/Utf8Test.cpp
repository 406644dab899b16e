// Code-point counting and cutting of typed text.
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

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

TEST(Utf8, SanitizeReplacesOnlyMalformedBytes) {
    EXPECT_TRUE(Utf8::isValid("\xC3\xA9\xF0\x9F\x98\x80"));
    EXPECT_FALSE(Utf8::isValid("ok\xFF"));
    EXPECT_EQ(Utf8::sanitize("a\xFF\xC3\xA9"), "a\xEF\xBF\xBD\xC3\xA9");
    EXPECT_EQ(Utf8::encode(0x1F600), "\xF0\x9F\x98\x80");
}

}  // namespace
