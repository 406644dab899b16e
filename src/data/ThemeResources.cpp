// Theme and colour look-ups.
#include "data/ThemeResources.h"

#include <cstdio>
#include <utility>

namespace MYGAMESAPCE {

namespace {

// Maps a theme and a colour to file names and tints, and the size of a removed group to a praise
// word. The current theme is not stored here: an installed function is asked on every look-up, so
// a theme change takes effect with the next call. Keeping that function in a local static means it
// exists even if it is installed during static initialisation.
std::function<int()>& themeSource() {
    static std::function<int()> source;
    return source;
}

// File-name part of a theme; null outside 1..4.
const char* themeName(int theme) {
    switch (theme) {
        case 1:
            return "star";
        case 2:
            return "nature";
        case 3:
            return "sweet";
        case 4:
            return "animal";
        default:
            return nullptr;
    }
}

// The pattern must take a string and then an integer, in that order. Results longer than 127
// characters are cut off without any error.
std::string format(const char* pattern, const char* name, int n) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, name, n);
    return buffer;
}

}  // namespace

void setCurrentThemeSource(std::function<int()> source) { themeSource() = std::move(source); }

int getCurrentTheme() { return themeSource() ? themeSource()() : 0; }

// No range check is made: colour 4 gives 5, and colour 7 would give 8 and a file name outside the
// numbered set.
int getColorIndex(int colour) { return colour + 1; }

std::string getStarFrameName(int colour) {
    const char* name = themeName(getCurrentTheme());
    // With theme 2 and colour 3 the result is "resource/main_ui_skin_nature_4.png". An unknown
    // theme must leave before format, which cannot take a null name.
    if (!name) return {};
    return format("resource/main_ui_skin_%s_%d.png", name, getColorIndex(colour));
}

std::string getStarSelectFrame(int colour) {
    if (getCurrentTheme() == 4) {
        return format("resource/main_ui_skin_%s_%d_frame.png", "animal", getColorIndex(colour));
    }
    return "resource/main_ui_skin_frame.png";
}

// Takes the theme as an argument, unlike the two picture look-ups above, so it works without an
// installed theme source.
std::string getStarParticleFile(int theme, int colour) {
    const char* name = themeName(theme);
    if (!name) return {};
    return format("Particle/skin_%s_%d.plist", name, getColorIndex(colour));
}

zen::Color4B getStarColor4B(int colour) {
    switch (colour) {
        case 0:
            return {250, 56, 52, 255};
        case 1:
            return {246, 146, 4, 255};
        case 2:
            return {0, 189, 255, 255};
        case 3:
            return {204, 0, 255, 255};
        case 4:
            return {100, 191, 0, 255};
        default:
            return {255, 255, 255, 255};
    }
}

// The tests run from the largest size down and the first match wins. Level numbers are labels
// rather than ranks: a group of 10 gives 4 and a group of 12 gives 3, so levels must not be
// compared to find the better one.
int getEffectLevel(int groupSize) {
    if (groupSize >= 12) return 3;
    if (groupSize >= 10) return 4;
    if (groupSize >= 8) return 2;
    if (groupSize >= 6) return 1;
    return 0;
}

// Level 0 means no praise when it comes from getEffectLevel but selects the all-clear word here,
// so a caller passing on a group's level has to handle 0 first.
std::string getEffectFrame(int level) {
    switch (level) {
        case 0:
            return "resource/main_ui_effect_word_allclear.png";
        case 2:
            return "resource/main_ui_effect_word_great.png";
        case 3:
            return "resource/main_ui_effect_word_perfect.png";
        case 4:
            return "resource/main_ui_effect_word_excellent.png";
        default:
            return "resource/main_ui_effect_word_good.png";
    }
}

}  // namespace MYGAMESAPCE
