// The state of a run that is saved and restored: continued flag, level, score and 100 cell codes.
#pragma once

#include <array>
#include <cstdint>

struct LevelData {
    static constexpr int kCellCount = 100;
    static constexpr int32_t kEmptyCell = -1;

    uint8_t continued = 0;  // set when the player continues after failing; stored, never read back
    int32_t level = 1;
    int32_t score = 0;
    std::array<int32_t, kCellCount> cells{};

    LevelData() { cells.fill(kEmptyCell); }

    bool hasStars() const {
        for (int32_t code : cells) {
            if (code >= 0) return true;
        }
        return false;
    }
};
