// The two sources of randomness the game rules use, injectable so runs can be replayed in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

// The board rules draw from two places: a "fresh twister" seeded from the system random device
// for each local shuffle, and one process-wide generator shared with the engine. Both default to
// the real thing; the program wires them to the engine's services and tests to seeded sources.
// Each thread has its own pair (the game uses them on its main thread only).
class RandomSources {
public:
    using SeedSource = std::function<std::uint32_t()>;

    // One value from the system random device ("/dev/urandom" unless replaced).
    static std::uint32_t systemSeed();
    // A new MT19937 seeded with one systemSeed() value.
    static std::mt19937 freshTwister();
    // The process-wide shared generator.
    static std::mt19937& shared();

    // An empty function restores "/dev/urandom". Returns the previous source.
    static SeedSource setSeedSource(SeedSource source);
    // Null restores the built-in generator. The pointee must outlive its use.
    static void setSharedGenerator(std::mt19937* generator);

    // Uniform integer in [low, high] (inclusive) from the given generator.
    static int uniformInt(std::mt19937& gen, int low, int high);
    // Uniform real in [0, 1) from two 32-bit draws, the second one as the high half.
    static double uniformReal64(std::mt19937& gen);
    // The same from two given draws.
    static double realFromDraws(std::uint32_t low, std::uint32_t high);
};
