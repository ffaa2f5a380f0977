#pragma once
// Random sources. random01 is the engine's uniform number; the rand48 wrappers drive the POSIX
// 48-bit generator, so game code that follows a rand48 recipe gets the same sequence for a seed.

#include <cstdint>

namespace engine {

// Uniform in [0, 1], both ends included.
double random01();
void seedRandom01(std::uint64_t seed);

void seedRand48(long seed);  // srand48
long rand48();               // lrand48: 0 .. 2^31 - 1
double drand48();            // drand48: [0, 1)

// Seeds every source from one number: a seeded run repeats itself.
void seedAll(std::uint64_t seed);
// Seeds every source from the operating system's entropy, all 64 and 48 bits of their states'
// seeds, so no draw can be foreseen from the clock or a guessed seed. Called once at start when
// no --seed is given; nothing reseeds afterwards.
void seedFromEntropy();

}  // namespace engine
