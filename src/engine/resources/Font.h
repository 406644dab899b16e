// One TrueType font at one size, with the metrics labels are laid out by.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;
struct SDL_Surface;

namespace zen {

class Font {
public:
    // Opens the file at a point size; check valid() before use. A font with an outline draws
    // each glyph grown by that many pixels on every side (for outlined text); an emboldened one
    // draws its strokes thicker (a regular face standing in for a bold one).
    Font(const std::string& fullPath, int pointSize, int outline = 0, bool embolden = false);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Fonts of one file, outline and weight share one open face (each costs ~150 KB, and a
    // screen asks for a couple of dozen sizes); the face is set to a font's size before use.
    struct Face;

    bool valid() const { return font_ != nullptr; }
    const std::string& path() const { return path_; }
    int pointSize() const { return pointSize_; }
    int outline() const { return outline_; }
    // A bold face, or one drawn emboldened.
    bool isBold() const { return bold_; }

    // Distance between the baselines of two lines.
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    // Advance width of one line of UTF-8 text (no line breaks inside). Characters this font lacks
    // are measured in the glyph fallback; those neither has take no room.
    float textWidth(std::string_view utf8) const;

    // One line drawn white on clear (straight alpha), the glyphs this font lacks taken from the
    // glyph fallback on the same baseline; characters neither font has are left out rather than
    // drawn as boxes. Null for a line with nothing to draw. The caller frees the surface.
    SDL_Surface* renderLine(std::string_view utf8) const;

    // The font that draws the characters this one has no glyph for, at a size whose ascent does
    // not pass this font's, so mixed lines share one baseline and one line height. It is looked
    // up through `find` the first time a character needs it (an English-only game never opens it).
    using FallbackFinder = std::function<std::shared_ptr<Font>(const Font&)>;
    void setGlyphFallback(FallbackFinder find);
    // Null when there is none.
    const Font* glyphFallback() const;
    // Whether this font itself has a glyph for the code point.
    bool hasGlyph(char32_t codePoint) const;
    // Distance from the top of a rendered line to its baseline, outline not counted.
    int baseline() const { return baseline_; }

    // Breaks text into lines: at each '\n', and wherever a line would pass maxWidth — between
    // words when there are spaces, else between characters (so text without spaces still wraps).
    // maxWidth <= 0 means no limit.
    std::vector<std::string> wrap(std::string_view utf8, float maxWidth) const;

    // The SDL_ttf handle, for a renderer that draws the glyphs; set to this font's size.
    _TTF_Font* handle() const {
        select();
        return font_;
    }

private:
    void wrapParagraph(std::string_view paragraph, float maxWidth,
                       std::vector<std::string>& out) const;
    // A line cut into pieces each drawn by one font (this one or the fallback), in order.
    struct Run {
        const Font* font;
        std::string text;
    };
    std::vector<Run> runsOf(std::string_view utf8) const;
    // Advance of text drawn by this font alone, without the outline's extra width.
    float ownWidth(const std::string& text) const;
    void select() const;

    std::string path_;
    int pointSize_ = 0;
    int outline_ = 0;
    bool bold_ = false;
    bool embolden_ = false;
    _TTF_Font* font_ = nullptr;
    Face* face_ = nullptr;
    float lineHeight_ = 0;
    float ascent_ = 0;
    float descent_ = 0;
    int baseline_ = 0;
    FallbackFinder findFallback_;
    mutable bool fallbackLooked_ = false;
    mutable std::shared_ptr<Font> fallback_;
};

// Splits UTF-8 text into its characters (each a byte range); invalid bytes count as one each.
std::vector<std::string_view> splitUtf8(std::string_view text);

}  // namespace zen
