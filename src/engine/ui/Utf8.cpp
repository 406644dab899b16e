// UTF-8 decoding with strict rules, so typed text never ends in half a character.
#include "engine/ui/Utf8.h"

namespace zen {

namespace {
// Reads UTF-8 in two layers. decodeAt() turns the bytes at a position into one code point and
// reports how far to step; characterEnd() groups those code points into what the player sees as
// one character. The counting and cutting functions walk forward from the start using one or the
// other. A malformed byte gives U+FFFD with a step of 1, so the walks always advance and cuts fall
// between whole steps.
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

constexpr char32_t kZeroWidthJoiner = 0x200D;
// The longest emoji sequences (a couple with skin tones) have ten code points; past this many a
// character ends anyway, so endless joiners or stacked accents cannot slip a whole paste past a
// length limit as "one character".
constexpr size_t kMostCodePointsPerCharacter = 16;

// Code points that belong to the character before them.
bool extendsCharacter(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
           (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xFE20 && cp <= 0xFE2F) ||
           (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F) ||
           (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool isRegionalIndicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }

// Where the character starting at `pos` ends.
size_t characterEnd(std::string_view text, size_t pos) {
    size_t step = 0;
    // True while the first half of a flag waits for its second. Four indicators in a row thus make
    // two characters, not one.
    bool flagOpen = isRegionalIndicator(Utf8::decodeAt(text, pos, step));
    size_t end = pos + step;
    for (size_t codePoints = 1; end < text.size() && codePoints < kMostCodePointsPerCharacter; ++codePoints) {
        const char32_t next = Utf8::decodeAt(text, end, step);
        if (extendsCharacter(next)) {
            end += step;
        } else if (next == kZeroWidthJoiner) {
            end += step;
            // A joiner takes the next code point with it, whatever that is. The extra increment
            // counts that partner, while the loop's own counts the joiner; a joiner that is itself
            // the sixteenth code point ends the character without a partner.
            if (end < text.size() && ++codePoints < kMostCodePointsPerCharacter) {
                Utf8::decodeAt(text, end, step);
                end += step;
            }
        } else if (flagOpen && isRegionalIndicator(next)) {
            end += step;
            flagOpen = false;
        } else {
            break;
        }
    }
    return end;
}
}  // namespace

char32_t Utf8::decodeAt(std::string_view text, size_t pos, size_t& bytes) {
    // Set up front so that each failing return below reports a single byte.
    bytes = 1;
    if (pos >= text.size()) return kReplacement;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return lead;

    size_t need = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte's top bits give the number of bytes that follow. minimum is the smallest code
    // point that needs this length, used below to refuse overlong forms.
    if ((lead & 0xE0) == 0xC0) {
        need = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        need = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        need = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    // pos + need is the index of the last byte. E2 82 AC cut to two bytes fails here, and its two
    // bytes then count as two malformed ones.
    if (pos + need >= text.size()) return kReplacement;
    for (size_t i = 1; i <= need; ++i) {
        const auto c = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(c)) return kReplacement;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80; ED A0 80 gives the surrogate 0xD800; F4 90 80
    // 80 gives 0x110000, above the range.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    bytes = need + 1;
    return cp;
}

size_t Utf8::length(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0, step = 0; pos < text.size(); pos += step) {
        decodeAt(text, pos, step);
        ++count;
    }
    return count;
}

std::string Utf8::prefix(std::string_view text, size_t count) {
    size_t pos = 0;
    // A count beyond the end returns the whole text. For "aé€" and 2, pos goes 0, 1, 3, so three
    // bytes are kept.
    for (size_t step = 0; count > 0 && pos < text.size(); pos += step, --count) decodeAt(text, pos, step);
    return std::string(text.substr(0, pos));
}

std::string Utf8::dropLast(std::string_view text) {
    if (text.empty()) return {};
    // Walk forward so a malformed tail is removed one byte at a time, exactly as it was counted.
    size_t last = 0;
    for (size_t pos = 0, step = 0; pos < text.size(); pos += step) {
        last = pos;
        decodeAt(text, pos, step);
    }
    return std::string(text.substr(0, last));
}

size_t Utf8::characterCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) ++count;
    return count;
}

std::string Utf8::characterPrefix(std::string_view text, size_t count) {
    size_t pos = 0;
    for (; count > 0 && pos < text.size(); --count) pos = characterEnd(text, pos);
    return std::string(text.substr(0, pos));
}

std::string Utf8::dropLastCharacter(std::string_view text) {
    size_t last = 0;
    // Where the last character starts depends on what precedes it: in a run of five regional
    // indicators the fifth stands alone, which only pairing from the front shows.
    for (size_t pos = 0; pos < text.size(); pos = characterEnd(text, pos)) last = pos;
    return std::string(text.substr(0, last));
}

bool Utf8::isValid(std::string_view text) {
    for (size_t pos = 0, step = 0; pos < text.size(); pos += step) {
        // The step tells an error from a real U+FFFD in the text, which is well-formed, takes
        // three bytes and passes.
        if (decodeAt(text, pos, step) == kReplacement && step == 1 &&
            static_cast<unsigned char>(text[pos]) >= 0x80)
            return false;
    }
    return true;
}

std::string Utf8::sanitize(std::string_view text) {
    std::string out;
    // Enough for well-formed input; each malformed byte grows to three, so the string may still
    // have to expand.
    out.reserve(text.size());
    for (size_t pos = 0, step = 0; pos < text.size(); pos += step) {
        const char32_t cp = decodeAt(text, pos, step);
        if (step > 1 || static_cast<unsigned char>(text[pos]) < 0x80)
            out.append(text.substr(pos, step));
        else
            out += encode(cp);
    }
    return out;
}

std::string Utf8::encode(char32_t cp) {
    std::string out;
    // Values UTF-8 cannot carry are replaced, so the result is well-formed for any input.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // The reverse of decodeAt(): 0x20AC splits into 0x2, 0x02 and 0x2C, giving E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

}  // namespace zen
