#include "engine/io/random.h"

#include <array>
#include <cstdlib>
#include <random>

namespace engine {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 g{std::random_device{}()};
    return g;
}

}  // namespace

double random01() {
    // 53 random bits over 2^53 - 1: both ends reachable, same sequence on every standard library.
    constexpr double kScale = 1.0 / static_cast<double>((std::uint64_t{1} << 53) - 1);
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly.
    return static_cast<double>(generator()() >> 11) * kScale;
}

void seedRandom01(std::uint64_t seed) { generator().seed(seed); }

void seedRand48(long seed) { ::srand48(seed); }

long rand48() { return ::lrand48(); }

double drand48() { return ::drand48(); }

void seedFromEntropy() {
    std::random_device device;
    const auto word = [&device] { return std::uint64_t{device()} << 32 | std::uint64_t{device()}; };
    seedRandom01(word());
    const std::uint64_t bits = word();
    std::array<unsigned short, 3> state = {static_cast<unsigned short>(bits),
                                           static_cast<unsigned short>(bits >> 16),
                                           static_cast<unsigned short>(bits >> 32)};
    ::seed48(state.data());
    std::srand(static_cast<unsigned>(word()));
}

void seedAll(std::uint64_t seed) {
    seedRandom01(seed);
    seedRand48(static_cast<long>(seed));
    std::srand(static_cast<unsigned>(seed));
}

}  // namespace engine
