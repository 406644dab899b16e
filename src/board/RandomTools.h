// Weighted draws and distinct random integers shared by the board rules and the economy.
#pragma once

#include <random>
#include <vector>

namespace MYGAMESAPCE {

// Appends `value` `weight` times (nothing for a weight of 0 or less).
void addWeightVt(std::vector<int>& values, int value, int weight);

// Weighted draw by repetition: -1 for an empty vector, otherwise one element, each entry equally
// likely. Leaves the vector shuffled with a fresh twister; the index comes from the shared generator.
int randIntVt(std::vector<int>& values);

// `count` distinct integers of low..high in random order; empty (with a log line) when the range
// is too small, empty for count <= 0.
std::vector<int> myRandomInt(int low, int high, int count);

// The forward Fisher-Yates shuffle used everywhere the game shuffles: each position from the first
// to the second-last swaps with a uniformly chosen position among itself and those after it.
template <typename T>
void shuffleInPlace(std::vector<T>& items, std::mt19937& gen) {
    if (items.size() < 2) return;
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        std::uniform_int_distribution<size_t> pick(i, items.size() - 1);
        const size_t j = pick(gen);
        if (j != i) std::swap(items[i], items[j]);
    }
}

}  // namespace MYGAMESAPCE
