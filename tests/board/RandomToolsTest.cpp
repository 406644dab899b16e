// Weighted draws and distinct random integers.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "board/RandomSources.h"
#include "board/RandomTools.h"

namespace {

using namespace MYGAMESAPCE;

// Checks the random helpers by properties that hold for any draw. myRandomInt takes both ends as
// inclusive, so ten values from 0 to 9 are a permutation; asking for more values than the range
// holds, for none, or from a reversed range gives an empty vector.
TEST(RandomToolsTest, MyRandomIntGivesDistinctValuesOrNothing) {
    std::vector<int> all = myRandomInt(0, 9, 10);
    std::sort(all.begin(), all.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(all, expected);
    EXPECT_TRUE(myRandomInt(0, 9, 11).empty());
    EXPECT_TRUE(myRandomInt(0, 9, 0).empty());
    EXPECT_TRUE(myRandomInt(5, 4, 1).empty());
    EXPECT_EQ(myRandomInt(3, 8, 4).size(), 4u);
}

TEST(RandomToolsTest, WeightedDrawFollowsTheWeights) {
    std::mt19937 shared(7);
    RandomSources::setSharedGenerator(&shared);
    uint32_t seed = 1;
    RandomSources::setSeedSource([&] { return seed++; });

    std::vector<int> empty;
    EXPECT_EQ(randIntVt(empty), -1);

    std::vector<int> values;
    // A weight is the number of copies added, so a uniform pick follows the weights: 65 + 35 = 100
    // entries, while 0 and -2 add none.
    addWeightVt(values, 1, 65);
    addWeightVt(values, 2, 35);
    addWeightVt(values, 3, 0);
    addWeightVt(values, 4, -2);
    ASSERT_EQ(values.size(), 100u);
    int ones = 0;
    const int tries = 20000;
    for (int i = 0; i < tries; ++i) {
        const int v = randIntVt(values);
        ASSERT_TRUE(v == 1 || v == 2);
        ones += v == 1;
    }
    EXPECT_NEAR(static_cast<double>(ones) / tries, 0.65, 0.015);

    // The sources point to locals of this test and must be cleared before those go out of scope.
    RandomSources::setSharedGenerator(nullptr);
    RandomSources::setSeedSource(nullptr);
}

TEST(RandomToolsTest, UniformRealStaysBelowOne) {
    EXPECT_LT(RandomSources::realFromDraws(0xFFFFFFFFu, 0xFFFFFFFFu), 1.0)
        << "the largest draws must not round up to 1 (a sixth colour in a five-colour mode)";
    EXPECT_EQ(RandomSources::realFromDraws(0, 0), 0.0);
    // The second draw supplies the high bits: 0x80000000 is half of 2^32, hence 0.5.
    EXPECT_DOUBLE_EQ(RandomSources::realFromDraws(0, 0x80000000u), 0.5);
    std::mt19937 gen(3);
    for (int i = 0; i < 10000; ++i) {
        const double u = RandomSources::uniformReal64(gen);
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

}  // namespace
