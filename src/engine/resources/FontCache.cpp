// The font cache and its fallback font.
#include "engine/resources/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/ResetHooks.h"
#include "engine/resources/TextureCache.h"

namespace zen {

// Opens fonts on demand and shares one Font for each path, size and outline. A request resolves
// the name, tries that file and then turns to the fallback font. The first use creates the cache,
// which starts SDL_ttf if needed, and registers a reset hook that empties it.
FontCache* FontCache::getInstance() {
    static FontCache cache;
    // The static exists for its initialiser: the comma expression registers the hook once, however
    // often this is called.
    static const bool hooked = (ResetHooks::add("fonts", [] { cache.clear(); }), true);
    (void)hooked;
    return &cache;
}

const char* FontCache::fallbackFontPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

const char* FontCache::glyphFallbackSystemPath() {
    return "/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf";
}

FontCache::FontCache() : glyphFallbacks_{kGlyphFallbackAsset, glyphFallbackSystemPath()} {
    ttfReady_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ttfReady_) logError("font", std::string("SDL_ttf failed to start: ") + TTF_GetError());
}

std::shared_ptr<Font> FontCache::open(const std::string& path, int pointSize, int outline) {
    auto key = std::make_tuple(path, pointSize, outline);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    auto font = std::make_shared<Font>(path, pointSize, outline);
    if (!font->valid()) return nullptr;
    if (!glyphFallbacks_.empty()) {
        font->setGlyphFallback([this](const Font& lacking) { return glyphFallbackFor(lacking); });
    }
    fonts_[key] = font;
    return font;
}

void FontCache::setGlyphFallbacks(std::vector<std::string> names) {
    glyphFallbacks_ = std::move(names);
    reportedNoGlyphFallback_ = false;
    unusableFallbacks_.clear();
}

std::string FontCache::glyphFallbackPath() const {
    for (const std::string& name : glyphFallbacks_) {
        std::string path = TextureCache::fullPathFor(name);
        if (!path.empty() && !unusableFallbacks_.count(path)) return path;
    }
    return {};
}

std::shared_ptr<Font> FontCache::glyphFallbackFor(const Font& font) {
    if (!ttfReady_) return nullptr;
    const std::string path = glyphFallbackPath();
    if (path.empty()) {
        if (!reportedNoGlyphFallback_) {
            reportedNoGlyphFallback_ = true;
            logWarn("font", "no glyph fallback font found; characters the game font lacks are not drawn");
        }
        return nullptr;
    }
    // The fallback has no fallback of its own.
    if (path == font.path()) return nullptr;
    // Matched on the plain fonts: an outline grows both alike. Glyph heights scale about linearly
    // with the size, hinting may round the first guess up by a point.
    const int size = font.pointSize();
    std::shared_ptr<Font> probe = openFallback(path, size, 0, false);
    if (!probe || probe->baseline() <= 0) {
        // A damaged file (it logged why) is not tried again; the next in the list may serve.
        unusableFallbacks_.insert(path);
        return glyphFallbackPath().empty() ? nullptr : glyphFallbackFor(font);
    }
    if (font.baseline() <= 0) return nullptr;
    int matched = std::max(1, int(std::lround(double(size) * font.baseline() / probe->baseline())));
    while (matched > 1) {
        std::shared_ptr<Font> plain = openFallback(path, matched, 0, false);
        if (!plain || plain->baseline() <= font.baseline()) break;
        --matched;
    }
    // Beside a bold game font regular Chinese strokes look faint: they are drawn emboldened.
    return openFallback(path, matched, font.outline(), font.isBold());
}

std::shared_ptr<Font> FontCache::openFallback(const std::string& path, int pointSize, int outline,
                                              bool bold) {
    auto key = std::make_tuple(path, pointSize, outline, bold);
    if (auto found = fallbackFonts_.find(key); found != fallbackFonts_.end()) return found->second;
    auto font = std::make_shared<Font>(path, pointSize, outline, bold);
    if (!font->valid()) return nullptr;
    fallbackFonts_[key] = font;
    return font;
}

std::shared_ptr<Font> FontCache::getFont(const std::string& name, int pointSize, int outline) {
    if (!ttfReady_) return nullptr;
    // Clamped before the key is built, so sizes 0 and -3 share the entry for size 1.
    if (pointSize <= 0) pointSize = 1;
    if (outline < 0) outline = 0;
    std::string path = TextureCache::fullPathFor(name);
    if (!path.empty()) {
        if (auto font = open(path, pointSize, outline)) return font;
    }
    if (reportedMissing_.insert(name).second) {
        logWarn("font", "font \"" + name + "\" not usable, drawing with " + fallbackFontPath());
    }
    // Checked first because the Font constructor would log a failed open on every request.
    if (!std::filesystem::exists(fallbackFontPath())) return nullptr;
    return open(fallbackFontPath(), pointSize, outline);
}

void FontCache::clear() {
    fonts_.clear();
    fallbackFonts_.clear();
    unusableFallbacks_.clear();
    // So a missing font is reported again after a reset, not only in the first test that asks.
    reportedMissing_.clear();
    reportedNoGlyphFallback_ = false;
}

}  // namespace zen
