// The font cache and its fallback font.
#include "engine/resources/FontCache.h"

#include <SDL_ttf.h>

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

FontCache::FontCache() {
    // The first test avoids starting SDL_ttf again when other code already has.
    ttfReady_ = TTF_WasInit() || TTF_Init() == 0;
    if (!ttfReady_) logError("font", std::string("SDL_ttf failed to start: ") + TTF_GetError());
}

std::shared_ptr<Font> FontCache::open(const std::string& path, int pointSize, int outline) {
    auto key = std::make_tuple(path, pointSize, outline);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    auto font = std::make_shared<Font>(path, pointSize, outline);
    // Failures are not stored, so a later request tries the file again.
    if (!font->valid()) return nullptr;
    fonts_[key] = font;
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
    // So a missing font is reported again after a reset, not only in the first test that asks.
    reportedMissing_.clear();
}

}  // namespace zen
