// UTF-8 helpers for text widgets: code-point counting, cutting and sanitising of typed text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zen {

class Utf8 {
public:
    // Number of code points; a malformed byte counts as one (it is shown as a replacement).
    static size_t length(std::string_view text);

    // The first `count` code points of `text` (whole characters only, never half a sequence).
    static std::string prefix(std::string_view text, size_t count);

    // `text` without its last code point; empty stays empty.
    static std::string dropLast(std::string_view text);

    // Characters as the player sees them: a code point with the marks that extend it (combining
    // accents, variation selectors, emoji skin tones and tags) and whatever a zero-width joiner
    // glues to it; two regional indicators (a flag) are one. So "👍🏽" or "❤️" is one character.
    // A character has at most 16 code points, however many joiners or accents follow.
    static size_t characterCount(std::string_view text);
    // The first `count` characters of `text`.
    static std::string characterPrefix(std::string_view text, size_t count);
    // `text` without its last character.
    static std::string dropLastCharacter(std::string_view text);

    // True when `text` is well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
    static bool isValid(std::string_view text);

    // A well-formed copy: every malformed byte becomes U+FFFD.
    static std::string sanitize(std::string_view text);

    // Decodes the code point starting at `pos`, stores its byte length in `bytes` (>= 1).
    // Returns U+FFFD for a malformed sequence, with `bytes` = 1.
    static char32_t decodeAt(std::string_view text, size_t pos, size_t& bytes);

    static std::string encode(char32_t codePoint);
};

}  // namespace zen
