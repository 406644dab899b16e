// Tests for the shared generator and the replaceable system random device.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/services/Random.h"

namespace zen {
namespace {

TEST(RandomTest, SeedingTheSharedGeneratorReplaysTheSameDraws) {
    Random::seed(42);
    // Two draws are kept so that the replay checks the sequence, not just its first value.
    std::uint32_t first = Random::shared()();
    std::uint32_t second = Random::shared()();
    Random::seed(42);
    EXPECT_EQ(Random::shared()(), first);
    EXPECT_EQ(Random::shared()(), second);
    EXPECT_EQ(&Random::shared(), &Random::shared());
}

TEST(RandomTest, SystemSourceCanBeReplacedAndRestored) {
    // The setter hands back the source it replaces, which must be put back or later tests would
    // draw 7 from the device.
    auto previous = Random::setSystemSource([] { return 7u; });
    EXPECT_EQ(Random::systemRandom32(), 7u);
    Random::setSystemSource(previous);

    // Eight equal 32-bit values from a uniform device have a chance of 2^-224, so a repeat of one
    // value means a stuck source.
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 8; ++i) seen.insert(Random::systemRandom32());
    EXPECT_GT(seen.size(), 1u) << "the device gives varying values";
}

TEST(RandomTest, SeedFromSystemSeedsWithTheDevicesNextValueAndReturnsIt) {
    std::vector<std::uint32_t> device{1234567u, 89u};
    std::size_t next = 0;
    // Each seeding must read the device once: an extra read would shift the expected seeds or make
    // at() throw. The lambda refers to locals, so it must be replaced before they go.
    auto previous = Random::setSystemSource([&] { return device.at(next++); });
    for (std::uint32_t expectedSeed : device) {
        EXPECT_EQ(Random::seedFromSystem(), expectedSeed);
        std::mt19937 reference(expectedSeed);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Random::shared()(), reference()) << expectedSeed;
    }
    Random::setSystemSource(previous);
}

TEST(RandomTest, ASeededRunSeedsLocalGeneratorsFromTheSharedOneAndASystemSeededRunFromTheDevice) {
    auto previous = Random::setSystemSource([] { return 99u; });
    Random::seed(5);
    std::mt19937 reference(5);
    // In a seeded run the fresh seeds are the shared generator's own next draws.
    EXPECT_EQ(Random::freshSeed(), reference());
    EXPECT_EQ(Random::freshSeed(), reference());

    Random::seedFromSystem();
    EXPECT_EQ(Random::freshSeed(), 99u);
    Random::setSystemSource(previous);
}

}  // namespace
}  // namespace zen
