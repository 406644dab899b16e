// Default and injected random sources.
#include "board/RandomSources.h"

#include <utility>

namespace {

RandomSources::SeedSource& seedSource() {
    static RandomSources::SeedSource source;
    return source;
}

std::mt19937*& sharedOverride() {
    static std::mt19937* generator = nullptr;
    return generator;
}

}  // namespace

std::uint32_t RandomSources::systemSeed() {
    if (seedSource()) return seedSource()();
    static std::random_device device("/dev/urandom");
    return device();
}

std::mt19937 RandomSources::freshTwister() { return std::mt19937(systemSeed()); }

std::mt19937& RandomSources::shared() {
    if (sharedOverride()) return *sharedOverride();
    static std::mt19937 builtIn(5489u);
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
    const std::uint64_t low = gen();
    const std::uint64_t high = gen();
    const std::uint64_t bits = (high << 32) | low;
    return static_cast<double>(bits) / 18446744073709551616.0;  // 2^64
}
