// Font metrics and line wrapping through SDL_ttf.
#include "engine/resources/Font.h"

#include <SDL_ttf.h>

#include "engine/base/Log.h"

namespace zen {

// Measures text with an SDL_ttf font and breaks it into lines that fit a width. Text is first
// split at line feeds, then each paragraph is filled word by word, and a word too wide for a line
// is cut between the UTF-8 pieces made here. All widths come from textWidth, which gives 0 without
// an open font, so text then breaks only at line feeds.
std::vector<std::string_view> splitUtf8(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        auto lead = static_cast<unsigned char>(text[at]);
        // The high bits of the lead byte give the length: 0xC3 starts two bytes, 0xE2 three and
        // 0xF0 four. A stray continuation byte such as 0x80 counts as one.
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                                      : (lead >> 3) == 0x1E ? 4 : 1;
        // A character cut off by the end of the text is taken byte by byte. Every pass moves at
        // least one byte, so the loop ends and the pieces join back into the input.
        if (at + length > text.size()) length = 1;
        for (size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        out.push_back(text.substr(at, length));
        at += length;
    }
    return out;
}

Font::Font(const std::string& fullPath, int pointSize, int outline)
    : path_(fullPath), pointSize_(pointSize), outline_(outline) {
    // On failure font_ stays null and the metrics stay zero.
    font_ = TTF_OpenFont(fullPath.c_str(), pointSize);
    if (!font_) {
        logWarn("font", "cannot open \"" + fullPath + "\": " + TTF_GetError());
        return;
    }
    TTF_SetFontKerning(font_, 1);
    if (outline_ > 0) TTF_SetFontOutline(font_, outline_);
    lineHeight_ = float(TTF_FontLineSkip(font_));
    ascent_ = float(TTF_FontAscent(font_));
    // SDL_ttf reports the descent as a negative number; it is stored as a positive distance.
    descent_ = float(-TTF_FontDescent(font_));
}

Font::~Font() {
    // A font may outlive SDL_ttf's shutdown, after which it must not be closed through the
    // library.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

float Font::textWidth(std::string_view utf8) const {
    if (!font_ || utf8.empty()) return 0;
    // SDL_ttf needs a terminated string, which a view does not promise.
    std::string line(utf8);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, line.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

std::vector<std::string> Font::wrap(std::string_view utf8, float maxWidth) const {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        std::string_view paragraph =
            utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (maxWidth > 0) {
            wrapParagraph(paragraph, maxWidth, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        // Tested after the paragraph is added, so "a\n" gives "a" and an empty line, and empty
        // text gives one empty line.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

void Font::wrapParagraph(std::string_view paragraph, float maxWidth,
                         std::vector<std::string>& out) const {
    if (paragraph.empty()) {
        out.emplace_back();
        return;
    }
    std::string line;
    auto flushLongWord = [&](std::string word) {
        // A word wider than the line is cut between characters, at least one per line.
        while (textWidth(word) > maxWidth) {
            auto chars = splitUtf8(word);
            std::string head;
            size_t used = 0;
            for (auto c : chars) {
                std::string next = head + std::string(c);
                // The first character is taken even when it is too wide; without that, nothing
                // would be used up and the outer loop would never end.
                if (!head.empty() && textWidth(next) > maxWidth) break;
                head = std::move(next);
                used += c.size();
            }
            if (used >= word.size()) break;
            out.push_back(head);
            word.erase(0, used);
        }
        // The rest is returned, not pushed, so later words can join it. At 10 per character and a
        // limit of 50, "abcdefgh x" gives "abcde" and "fgh x".
        return word;
    };
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t space = paragraph.find(' ', at);
        std::string word(paragraph.substr(at, space == std::string_view::npos ? std::string_view::npos
                                                                                : space - at));
        at = space == std::string_view::npos ? paragraph.size() : space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (textWidth(candidate) <= maxWidth) {
            line = std::move(candidate);
            continue;
        }
        if (!line.empty()) out.push_back(line);
        line = flushLongWord(std::move(word));
    }
    out.push_back(line);
}

}  // namespace zen
