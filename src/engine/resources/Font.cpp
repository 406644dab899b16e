// Font metrics, line wrapping and line drawing through SDL_ttf, with a fallback for missing glyphs.
#include "engine/resources/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/base/Log.h"

namespace zen {
namespace {

constexpr char32_t kNotACharacter = 0xFFFFFFFF;

// The code point of one character as splitUtf8 cuts them; kNotACharacter for a stray byte or an
// overlong or out-of-range sequence.
char32_t codePointOf(std::string_view ch) {
    const auto lead = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return lead < 0x80 ? lead : kNotACharacter;
    char32_t cp = lead & (0x7F >> ch.size());
    for (size_t i = 1; i < ch.size(); ++i) cp = (cp << 6) | (static_cast<unsigned char>(ch[i]) & 0x3F);
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[ch.size()] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kNotACharacter;
    return cp;
}

// East Asian scripts are written without spaces: a line may break between any two of their
// characters.
bool breaksLikeCjk(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Punctuation that never starts a line, and punctuation that never ends one.
bool closesText(char32_t cp) {
    static constexpr std::u32string_view kClosing =
        U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F\uFF01\uFF09\uFF3D\uFF5D\u3009\u300B\u300D"
        U"\u300F\u3011\u3015\u3017\u201D\u2019\u2026\u30FC\u3005%)]}!?,.:;";
    return kClosing.find(cp) != std::u32string_view::npos;
}
bool opensText(char32_t cp) {
    static constexpr std::u32string_view kOpening =
        U"\uFF08\uFF3B\uFF5B\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u201C\u2018([{";
    return kOpening.find(cp) != std::u32string_view::npos;
}

// A word cut where a line may break inside it: between East Asian characters, keeping closing
// punctuation with what it follows and opening punctuation with what it precedes. A Latin word
// stays whole.
std::vector<std::string_view> breakablePieces(std::string_view word) {
    std::vector<std::string_view> pieces;
    size_t start = 0, at = 0;
    char32_t previous = kNotACharacter;
    for (std::string_view ch : splitUtf8(word)) {
        const char32_t cp = codePointOf(ch);
        if (at > start && (breaksLikeCjk(previous) || breaksLikeCjk(cp)) && !closesText(cp) &&
            !opensText(previous)) {
            pieces.push_back(word.substr(start, at - start));
            start = at;
        }
        at += ch.size();
        previous = cp;
    }
    pieces.push_back(word.substr(start));
    return pieces;
}

SDL_Surface* renderWhite(_TTF_Font* font, const std::string& text) {
    return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
}

}  // namespace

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

struct Font::Face {
    _TTF_Font* font = nullptr;
    int size = 0;
    int users = 0;
};

namespace {

using FaceKey = std::tuple<std::string, int, bool>;

// One thread at a time, as every use of a font: the main thread, or the helper that renders
// the first screen's texts while the main thread waits on the display (see DesktopApp::start).
std::map<FaceKey, Font::Face>& openFaces() {
    static auto* faces = new std::map<FaceKey, Font::Face>();  // outlives the fonts at exit
    return *faces;
}

}  // namespace

Font::Font(const std::string& fullPath, int pointSize, int outline, bool embolden)
    : path_(fullPath), pointSize_(pointSize), outline_(outline), embolden_(embolden) {
    const FaceKey key{fullPath, outline, embolden};
    auto found = openFaces().find(key);
    if (found == openFaces().end()) {
        TTF_Font* opened = TTF_OpenFont(fullPath.c_str(), pointSize);
        if (!opened) {
            logWarn("font", "cannot open \"" + fullPath + "\": " + TTF_GetError());
            return;
        }
        TTF_SetFontKerning(opened, 1);
        if (embolden) TTF_SetFontStyle(opened, TTF_STYLE_BOLD);
        found = openFaces().emplace(key, Face{opened, pointSize, 0}).first;
    }
    face_ = &found->second;
    ++face_->users;
    font_ = face_->font;
    const char* style = TTF_FontFaceStyleName(font_);
    bold_ = embolden || (style && std::string_view(style).find("Bold") != std::string_view::npos);
    // Read without the outline: SDL_ttf counts the outline into the ascent it reports.
    TTF_SetFontOutline(font_, 0);
    TTF_SetFontSize(font_, pointSize);
    face_->size = pointSize;
    baseline_ = TTF_FontAscent(font_);
    if (outline_ > 0) TTF_SetFontOutline(font_, outline_);
    lineHeight_ = float(TTF_FontLineSkip(font_));
    ascent_ = float(TTF_FontAscent(font_));
    descent_ = float(-TTF_FontDescent(font_));
}

Font::~Font() {
    if (!face_ || --face_->users > 0) return;
    if (TTF_WasInit()) TTF_CloseFont(font_);
    openFaces().erase(FaceKey{path_, outline_, embolden_});
}

void Font::select() const {
    if (face_ && face_->size != pointSize_) {
        TTF_SetFontSize(font_, pointSize_);
        face_->size = pointSize_;
    }
}

void Font::setGlyphFallback(FallbackFinder find) {
    findFallback_ = std::move(find);
    fallbackLooked_ = false;
    fallback_.reset();
}

const Font* Font::glyphFallback() const {
    if (!fallbackLooked_) {
        fallbackLooked_ = true;
        if (findFallback_) fallback_ = findFallback_(*this);
    }
    return fallback_.get();
}

bool Font::hasGlyph(char32_t codePoint) const {
    return font_ && TTF_GlyphIsProvided32(font_, codePoint) != 0;
}

std::vector<Font::Run> Font::runsOf(std::string_view utf8) const {
    std::vector<Run> runs;
    for (std::string_view ch : splitUtf8(utf8)) {
        const char32_t cp = codePointOf(ch);
        const Font* by = nullptr;
        if (cp != kNotACharacter) {
            if (hasGlyph(cp)) {
                by = this;
            } else if (const Font* fallback = glyphFallback(); fallback && fallback->hasGlyph(cp)) {
                by = fallback;
            }
        }
        // Neither font has it (an emoji, a joiner, a stray byte): nothing is better than a box.
        if (!by) continue;
        if (runs.empty() || runs.back().font != by) runs.push_back({by, {}});
        runs.back().text.append(ch);
    }
    return runs;
}

float Font::ownWidth(const std::string& text) const {
    int w = 0, h = 0;
    select();
    if (text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
    return float(std::max(0, w - 2 * outline_));
}

float Font::textWidth(std::string_view utf8) const {
    if (!font_ || utf8.empty()) return 0;
    const std::vector<Run> runs = runsOf(utf8);
    if (runs.empty()) return 0;
    float width = 0;
    for (const Run& run : runs) width += run.font->ownWidth(run.text);
    return width + 2.0f * outline_;
}

SDL_Surface* Font::renderLine(std::string_view utf8) const {
    if (!font_ || utf8.empty()) return nullptr;
    const std::vector<Run> runs = runsOf(utf8);
    if (runs.empty()) return nullptr;
    if (runs.size() == 1 && runs[0].font == this) return renderWhite(handle(), runs[0].text);

    // Each run drawn by its own font, placed at the advance so far and moved down so its baseline
    // meets this font's; outlined runs overlap by the outline, which blending joins.
    struct Piece {
        SDL_Surface* surface;
        int x, y;
    };
    std::vector<Piece> pieces;
    float pen = 0;
    int width = 0, height = 0;
    for (const Run& run : runs) {
        SDL_Surface* surface = renderWhite(run.font->handle(), run.text);
        const int x = int(std::lround(pen));
        pen += run.font->ownWidth(run.text);
        if (!surface) continue;
        const int y = baseline_ - run.font->baseline_;
        pieces.push_back({surface, x, y});
        width = std::max(width, x + surface->w);
        height = std::max(height, y + surface->h);
    }
    SDL_Surface* line = nullptr;
    if (width > 0 && height > 0)
        line = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (line) SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
    for (const Piece& piece : pieces) {
        if (line) {
            SDL_Rect at{piece.x, piece.y, piece.surface->w, piece.surface->h};
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(piece.surface, nullptr, line, &at);
        }
        SDL_FreeSurface(piece.surface);
    }
    return line;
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
                if (!head.empty() && textWidth(next) > maxWidth) break;
                head = std::move(next);
                used += c.size();
            }
            if (used >= word.size()) break;
            out.push_back(head);
            word.erase(0, used);
        }
        return word;
    };
    size_t at = 0;
    while (at < paragraph.size()) {
        size_t space = paragraph.find(' ', at);
        std::string_view word = paragraph.substr(
            at, space == std::string_view::npos ? std::string_view::npos : space - at);
        at = space == std::string_view::npos ? paragraph.size() : space + 1;
        bool afterSpace = true;
        for (std::string_view piece : breakablePieces(word)) {
            std::string candidate(piece);
            if (!line.empty()) candidate = line + (afterSpace ? " " : "") + candidate;
            afterSpace = false;
            if (textWidth(candidate) <= maxWidth) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) out.push_back(line);
            line = flushLongWord(std::string(piece));
        }
    }
    out.push_back(line);
}

}  // namespace zen
