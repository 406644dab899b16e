// The preloaded resources of the star themes (pop-particle descriptions, praise sounds) and the
// sound and font folders.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/services/Value.h"

class ResourcePath {
public:
    static constexpr int kThemeCount = 4;
    static constexpr int kColourCount = 5;

    static ResourcePath* getInstance();

    // Reads the 20 pop-particle files and preloads the praise sounds. A file that cannot be read
    // leaves an empty description, whose particles show nothing.
    void loadData();

    // The description for a star of `colour` (0..4) in `theme` (1..4); empty outside them.
    const zen::ValueMap& getParticleDesc(int theme, int colour) const;

    static std::string makeSoundPath(const std::string& name) { return "Audio/" + name; }
    static std::string makeFontPath(const std::string& name) { return "fonts/" + name; }
    // The pictures of a frame animation: stem + "1.png" to stem + count + ".png".
    static std::vector<std::string> makeFramePaths(const std::string& stem, int count);
    // The game font's file name.
    static constexpr const char* kGameFont = "Berlin Sans FB Demi Bold.ttf";

    // Indexed by theme - 1 and colour.
    std::array<std::array<zen::ValueMap, kColourCount>, kThemeCount> particleDescs;

private:
    ResourcePath() = default;
};
