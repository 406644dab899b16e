// The fixed list of made-up player names a new profile draws from.
#pragma once

#include <array>
#include <string_view>

constexpr int kPlayerNameCount = 200;

namespace MYGAMESAPCE {

const std::array<std::string_view, kPlayerNameCount>& getPlayerNames();

}  // namespace MYGAMESAPCE
