// Fonts by file and size, opened once through SDL_ttf (no window needed).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/resources/Font.h"

namespace zen {

class FontCache {
public:
    static FontCache* getInstance();

    // A font by asset name (e.g. "fonts/Game.ttf") or absolute path. A font that cannot be found
    // or opened logs one line (once per name) and falls back to the system's DejaVu Sans; null only
    // when that too is missing.
    // `outline` > 0 gives the variant whose glyphs are grown by that many pixels (outlined text).
    std::shared_ptr<Font> getFont(const std::string& name, int pointSize, int outline = 0);

    // Forgets every opened font; labels holding one keep it.
    void clear();

    // The font used when a named one is missing.
    static const char* fallbackFontPath();

    // Where the glyphs a font lacks (Chinese in a Latin game font) are drawn from: asset names or
    // absolute paths, the first that opens wins. By default the shipped CJK font, then the same
    // font from the system's package; an empty list turns the fallback off. A font that has
    // already looked its fallback up keeps it.
    void setGlyphFallbacks(std::vector<std::string> names);
    static constexpr const char* kGlyphFallbackAsset = "fonts/DroidSansFallback.ttf";
    static const char* glyphFallbackSystemPath();

private:
    FontCache();
    std::shared_ptr<Font> open(const std::string& path, int pointSize, int outline);
    // The glyph fallback for `font`, sized so its ascent matches the font's without passing it.
    std::shared_ptr<Font> glyphFallbackFor(const Font& font);
    std::string glyphFallbackPath() const;
    std::shared_ptr<Font> openFallback(const std::string& path, int pointSize, int outline, bool bold);

    bool ttfReady_ = false;
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> fonts_;
    std::set<std::string> reportedMissing_;
    std::vector<std::string> glyphFallbacks_;
    // Fallback fonts by file, size, outline and emboldening; apart from the named fonts, which
    // are never emboldened.
    std::map<std::tuple<std::string, int, int, bool>, std::shared_ptr<Font>> fallbackFonts_;
    std::set<std::string> unusableFallbacks_;
    bool reportedNoGlyphFallback_ = false;
};

}  // namespace zen
