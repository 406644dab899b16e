// Board sounds through the installed player.
#include "board/BoardSound.h"

#include <utility>

namespace {
BoardSound::Player& player() {
    static BoardSound::Player fn;
    return fn;
}
}  // namespace

void BoardSound::play(const std::string& name) {
    if (player()) player()(name);
}

void BoardSound::setPlayer(Player fn) { player() = std::move(fn); }
