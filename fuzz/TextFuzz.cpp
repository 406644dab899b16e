// Fuzz target: text a player types or a catalogue sends, as the edit box counts and cuts it and as
// the game font (with its CJK fallback) measures, wraps and draws it.
#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources/FontCache.h"
#include "engine/ui/Utf8.h"

namespace {

// Drawing is the slow part: longer inputs are only counted and cut.
constexpr size_t kDrawnBytes = 256;
constexpr float kLineWidth = 180;

void checkCharacters(const std::string& text) {
    const size_t count = zen::Utf8::characterCount(text);
    if ((count == 0) != text.empty() || count > text.size()) __builtin_trap();
    if (zen::Utf8::characterPrefix(text, count) != text) __builtin_trap();
    const std::string shorter = zen::Utf8::dropLastCharacter(text);
    if (!text.empty() && (shorter.size() >= text.size() || text.compare(0, shorter.size(), shorter) != 0))
        __builtin_trap();
    if (!text.empty() && zen::Utf8::characterCount(shorter) + 1 < count) __builtin_trap();
}

void checkDrawing(const std::string& text) {
    static auto font = [] {
        zen::FontCache::getInstance()->setGlyphFallbacks({ZINTRA_ASSET_DIR "/fonts/DroidSansFallback.ttf"});
        return zen::FontCache::getInstance()->getFont(ZINTRA_ASSET_DIR "/fonts/Berlin Sans FB Demi Bold.ttf", 24, 2);
    }();
    if (!font) return;
    const float width = font->textWidth(text);
    if (!(width >= 0) || !std::isfinite(width)) __builtin_trap();
    for (const std::string& line : font->wrap(text, kLineWidth)) {
        // Only a line of one character may be wider than the limit.
        if (font->textWidth(line) > kLineWidth && zen::splitUtf8(line).size() > 1) __builtin_trap();
        if (SDL_Surface* drawn = font->renderLine(line)) SDL_FreeSurface(drawn);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkCharacters(text);
    if (size <= kDrawnBytes) checkDrawing(text);
    return 0;
}
