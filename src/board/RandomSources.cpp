// Default and injected random sources.
#include "board/RandomSources.h"

#include <utility>

namespace {

// Per thread: the game draws on its main thread only, and the bot plays runs side by side, each
// thread with sources of its own.
RandomSources::SeedSource& seedSource() {
    thread_local RandomSources::SeedSource source;
    return source;
}

std::mt19937*& sharedOverride() {
    thread_local std::mt19937* generator = nullptr;
    return generator;
}

}  // namespace

std::uint32_t RandomSources::systemSeed() {
    if (seedSource()) return seedSource()();
    thread_local std::random_device device("/dev/urandom");
    return device();
}

std::mt19937 RandomSources::freshTwister() { return std::mt19937(systemSeed()); }

std::mt19937& RandomSources::shared() {
    if (sharedOverride()) return *sharedOverride();
    thread_local std::mt19937 builtIn(5489u);
    return builtIn;
}

RandomSources::SeedSource RandomSources::setSeedSource(SeedSource source) {
    return std::exchange(seedSource(), std::move(source));
}

void RandomSources::setSharedGenerator(std::mt19937* generator) { sharedOverride() = generator; }

int RandomSources::uniformInt(std::mt19937& gen, int low, int high) {
    std::uniform_int_distribution<int> dist(low, high);
    return dist(gen);
}

double RandomSources::uniformReal64(std::mt19937& gen) {
    const std::uint32_t low = static_cast<std::uint32_t>(gen());
    const std::uint32_t high = static_cast<std::uint32_t>(gen());
    return realFromDraws(low, high);
}

double RandomSources::realFromDraws(std::uint32_t low, std::uint32_t high) {
    const std::uint64_t bits = (static_cast<std::uint64_t>(high) << 32) | low;
    // Dividing all 64 bits by 2^64 rounds the largest values up to exactly 1.0 in a double, which
    // would give a colour one past the last; keeping the top 53 bits stays strictly below 1.
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}
