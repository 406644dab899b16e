// Theme resources loaded when the home scene is built.
#include "data/ResourcePath.h"

#include "data/ThemeResources.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/PlistReader.h"

ResourcePath* ResourcePath::getInstance() {
    static ResourcePath* instance = new ResourcePath();  // lives for the process
    return instance;
}

void ResourcePath::loadData() {
    for (int theme = 1; theme <= kThemeCount; ++theme) {
        for (int colour = 0; colour < kColourCount; ++colour) {
            // Themes count from 1 but the array from 0: theme 4, colour 4 lands in [3][4]. Calling
            // loadData again overwrites each entry.
            particleDescs[static_cast<size_t>(theme - 1)][static_cast<size_t>(colour)] =
                zen::PlistReader::readFile(MYGAMESAPCE::getStarParticleFile(theme, colour));
        }
    }
    // Played at the big-group praise; loading them now avoids a stall at the first one.
    for (const char* name :
         {"good.mp3", "GoodEffect.mp3", "great.mp3", "GreatEffect.mp3", "perfect.mp3",
          "PerfectEffect.mp3", "excellent.mp3", "ExcellentEffect.mp3"}) {
        zen::AudioEngine::getInstance()->preloadEffect(makeSoundPath(name));
    }
}

// Returns a reference, so the fallback is a static that outlives the call. Before loadData has
// run, valid numbers give an empty description too. The range check must come before the casts,
// because a negative index would turn into a huge size_t.
const zen::ValueMap& ResourcePath::getParticleDesc(int theme, int colour) const {
    static const zen::ValueMap empty;
    if (theme < 1 || theme > kThemeCount || colour < 0 || colour >= kColourCount) return empty;
    return particleDescs[static_cast<size_t>(theme - 1)][static_cast<size_t>(colour)];
}

std::vector<std::string> ResourcePath::makeFramePaths(const std::string& stem, int count) {
    std::vector<std::string> frames;
    // Frame numbers start at 1 without zero padding: stem "a" with count 2 gives "a1.png" and
    // "a2.png". A count of 0 or less gives an empty list.
    for (int i = 1; i <= count; ++i) frames.push_back(stem + std::to_string(i) + ".png");
    return frames;
}
