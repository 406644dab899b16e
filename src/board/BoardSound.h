// The sound effects the board rules trigger, played through a function the game installs.
#pragma once

#include <functional>
#include <string>

class BoardSound {
public:
    // Receives a bare sound name ("landing.mp3"); the game resolves and plays it.
    using Player = std::function<void(const std::string& name)>;

    static void play(const std::string& name);
    // An empty function silences the board.
    static void setPlayer(Player player);
};
