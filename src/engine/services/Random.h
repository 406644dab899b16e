// The process-wide random generator and the system random device, both replaceable in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace zen {

class Random {
public:
    using Source = std::function<std::uint32_t()>;

    // One MT19937 for the whole process. Default-seeded until seeded; the program calls
    // seedFromSystem() once at start, or seed(N) to replay a run.
    static std::mt19937& shared();
    // Seeds the shared generator and makes the run repeatable: from now on freshSeed() draws
    // from it too, so every local generator of the run follows from `value` alone.
    static void seed(std::uint32_t value);
    // Seeds the shared generator from systemRandom32() and returns the seed, so a run can be
    // logged and replayed later with seed(N). Local generators go back to the device.
    static std::uint32_t seedFromSystem();

    // The seed of a local generator (a board's colours, a shuffle): one systemRandom32() value,
    // or the shared generator's next draw while the run is repeatable. Main thread only then.
    static std::uint32_t freshSeed();
    static bool isRepeatable();

    // 32 bits from "/dev/urandom" (or the replacement source). If the device cannot be read the
    // value comes from std::random_device, with one log line.
    static std::uint32_t systemRandom32();
    // An empty function restores the device. Returns the previous source.
    static Source setSystemSource(Source source);
};

}  // namespace zen
