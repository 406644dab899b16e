// Connects the board rules' injected services to the game's: mode, sound and randomness.
#pragma once

namespace MYGAMESAPCE {

// The board then reads the mode from the settings store, plays its sounds through the sound
// switch, and draws from the engine's shared generator and system random device. Called once at
// start-up; calling it again changes nothing.
void installBoardServices();

// Only the randomness part: the board's shared generator becomes the engine's, and its fresh
// twisters are seeded from the engine's system random device (from the shared generator when
// the run was given a seed).
void installBoardRandom();

}  // namespace MYGAMESAPCE
