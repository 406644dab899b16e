// The game's sound switch.
#include "data/Sound.h"

#include "board/BoardSound.h"
#include "data/ResourcePath.h"
#include "data/SettingAccess.h"
#include "engine/services/AudioEngine.h"

namespace MYGAMESAPCE {

// Gates effects behind one in-memory flag and connects the board rules to the same gate. Board
// sounds arrive as bare names, get their folder from ResourcePath and then pass through
// playEffect3, which drops them while the flag is off.
bool SOUNDENABLE = true;

namespace {
// The comma expression runs the installation for its side effect while this unit's statics are
// initialised; the constant itself carries no information.
const bool kBoardSoundInstalled = (installBoardSound(), true);
}  // namespace

void installBoardSound() {
    BoardSound::setPlayer(
        [](const std::string& name) { playEffect3(ResourcePath::makeSoundPath(name)); });
}

void setSoundEnable(bool on) {
    // Only a real change is written, because each write flushes the store. The stop below is
    // outside this test, so switching off twice still silences whatever is playing.
    if (on != SOUNDENABLE) {
        SOUNDENABLE = on;
        setSettingOptionBool(SettingOption::isOpenSound, on);
    }
    if (!SOUNDENABLE) stopSounds();
}

void playEffect3(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!SOUNDENABLE) return;
    zen::AudioEngine::getInstance()->playEffect(path, loop, pitch, pan, gain);
}

void stopSounds() {
    zen::AudioEngine* audio = zen::AudioEngine::getInstance();
    audio->stopBackgroundMusic(false);
    audio->stopAllEffects();
}

}  // namespace MYGAMESAPCE
