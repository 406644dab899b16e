// One occupied board cell: where it is, its colour, its marks and the node that draws it.
#pragma once

#include <cstdint>

class StarNode;

struct StarData {
    int32_t row = 0;        // 0 is the bottom row
    int32_t col = 0;        // 0 is the left edge
    uint32_t color = 0;     // colour index, 0..4 on generated boards
    bool isVisited = false; // flood-fill mark, cleared before every search
    bool isSelected = false;
    bool isCoin = false;
    bool isChest = false;
    StarNode* star = nullptr;  // null until a node is attached, and again once it is told to pop

    StarData() = default;
    StarData(int32_t r, int32_t c, uint32_t colour) : row(r), col(c), color(colour) {}
};
