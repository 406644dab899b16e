// Weighted draws and distinct random integers.
#include "board/RandomTools.h"

#include <cstdio>

#include "board/RandomSources.h"

namespace MYGAMESAPCE {

void addWeightVt(std::vector<int>& values, int value, int weight) {
    for (int i = 0; i < weight; ++i) values.push_back(value);
}

int randIntVt(std::vector<int>& values) {
    if (values.empty()) return -1;
    std::mt19937 twister = RandomSources::freshTwister();
    shuffleInPlace(values, twister);
    const int index =
        RandomSources::uniformInt(RandomSources::shared(), 0, static_cast<int>(values.size()) - 1);
    return values[static_cast<size_t>(index)];
}

std::vector<int> myRandomInt(int low, int high, int count) {
    std::vector<int> values;
    for (int v = low; v <= high; ++v) values.push_back(v);
    std::mt19937 twister = RandomSources::freshTwister();
    shuffleInPlace(values, twister);
    if (static_cast<int>(values.size()) < count) {
        // The board rules have no engine log; this is the one line the economy expects here.
        std::fprintf(stderr, "num 数值越界\n");
        return {};
    }
    if (count <= 0) return {};
    values.resize(static_cast<size_t>(count));
    return values;
}

}  // namespace MYGAMESAPCE
