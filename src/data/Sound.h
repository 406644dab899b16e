// The sound switch that every game sound goes through.
#pragma once

#include <string>

namespace MYGAMESAPCE {

// True at process start, so sounds before the home screen applies the stored switch are heard.
extern bool SOUNDENABLE;

// Stores a change of the switch in "isOpenSound"; switching off also stops the music (keeping
// it loaded) and every effect. Switching on starts nothing.
void setSoundEnable(bool on);
// Plays an effect through the audio engine while the switch is on.
void playEffect3(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                 float gain = 1.0f);
// Stops the music (keeping it loaded) and all effects.
void stopSounds();

// Routes the board rules' sounds ("landing.mp3", ...) through playEffect3 and the sound folder
// (also done when this file's unit is linked in; the explicit call is for tests that reset it).
void installBoardSound();

}  // namespace MYGAMESAPCE
