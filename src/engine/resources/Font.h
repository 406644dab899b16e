// One TrueType font at one size, with the metrics labels are laid out by.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace zen {

class Font {
public:
    // Opens the file at a point size; check valid() before use. A font with an outline draws
    // each glyph grown by that many pixels on every side (for outlined text).
    Font(const std::string& fullPath, int pointSize, int outline = 0);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool valid() const { return font_ != nullptr; }
    const std::string& path() const { return path_; }
    int pointSize() const { return pointSize_; }
    int outline() const { return outline_; }

    // Distance between the baselines of two lines.
    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }

    // Advance width of one line of UTF-8 text (no line breaks inside).
    float textWidth(std::string_view utf8) const;

    // Breaks text into lines: at each '\n', and wherever a line would pass maxWidth — between
    // words when there are spaces, else between characters (so text without spaces still wraps).
    // maxWidth <= 0 means no limit.
    std::vector<std::string> wrap(std::string_view utf8, float maxWidth) const;

    // The SDL_ttf handle, for a renderer that draws the glyphs.
    _TTF_Font* handle() const { return font_; }

private:
    void wrapParagraph(std::string_view paragraph, float maxWidth,
                       std::vector<std::string>& out) const;

    std::string path_;
    int pointSize_ = 0;
    int outline_ = 0;
    _TTF_Font* font_ = nullptr;
    float lineHeight_ = 0;
    float ascent_ = 0;
    float descent_ = 0;
};

// Splits UTF-8 text into its characters (each a byte range); invalid bytes count as one each.
std::vector<std::string_view> splitUtf8(std::string_view text);

}  // namespace zen
