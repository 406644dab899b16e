// Wiring of the board rules to the settings store, the sound switch and the engine's randomness.
#include "data/BoardServices.h"

#include "board/RandomSources.h"
#include "data/SettingAccess.h"
#include "data/Sound.h"
#include "engine/services/Random.h"

namespace MYGAMESAPCE {

void installBoardRandom() {
    // One shared generator for the whole game: the economy's draws and the board's coin picks
    // come from the same sequence as the engine's, and so do the seeds of local shuffles when
    // a run is replayed from a given seed.
    RandomSources::setSharedGenerator(&zen::Random::shared());
    RandomSources::setSeedSource([] { return zen::Random::freshSeed(); });
}

void installBoardServices() {
    installGameModeSource();
    installBoardSound();
    installBoardRandom();
}

}  // namespace MYGAMESAPCE
