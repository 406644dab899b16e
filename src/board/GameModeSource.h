// Where the board rules read the game mode (5 normal, 4 easy); the settings store is wired in.
#pragma once

#include <functional>

class GameModeSource {
public:
    static constexpr int kNormal = 5;
    static constexpr int kEasy = 4;

    // The current mode: the installed accessor's answer, or 5 (the normal mode) when none is set.
    static int get();
    // An empty function restores the default.
    static void set(std::function<int()> accessor);
};
