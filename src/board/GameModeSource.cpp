// The injected game-mode accessor.
#include "board/GameModeSource.h"

#include <utility>

namespace {
// A function-local static is built on first use, so set() and get() work even during another
// file's static initialisation.
std::function<int()>& accessor() {
    static std::function<int()> fn;
    return fn;
}
}  // namespace

int GameModeSource::get() { return accessor() ? accessor()() : kNormal; }

void GameModeSource::set(std::function<int()> fn) { accessor() = std::move(fn); }
