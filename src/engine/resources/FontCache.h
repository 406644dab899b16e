// Fonts by file and size, opened once through SDL_ttf (no window needed).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>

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

private:
    FontCache();
    std::shared_ptr<Font> open(const std::string& path, int pointSize, int outline);

    bool ttfReady_ = false;
    std::map<std::tuple<std::string, int, int>, std::shared_ptr<Font>> fonts_;
    std::set<std::string> reportedMissing_;
};

}  // namespace zen
