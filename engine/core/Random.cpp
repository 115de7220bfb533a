/*
 * Holds one generator state for the whole program: Seed fills it, Next advances it, and Value and
 * both Range overloads draw from it. Results therefore repeat only with the same seed and the same
 * order of draws.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
// splitmix64-seeded xoshiro256**: the same sequence on every platform and library.
uint64_t state[4];
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t v, int k) { return (v << k) | (v >> (64 - k)); }
// Seeds at static initialisation, because from an all-zero state Next would return 0 forever.
struct Init {
    Init() { Random::Seed(0); }
} init;
}  // namespace

void Random::Seed(uint64_t seed) {
    for (auto& s : state) s = SplitMix(seed);
}

uint64_t Random::Next() {
    uint64_t result = Rotl(state[1] * 5, 7) * 9;
    uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}

int Random::Range(int low, int high) {
    if (high <= low) return low;
    // Subtracted in 64 bits, since high - low can overflow an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
    // With span 6, UINT64_MAX % 6 is 3, so limit is a multiple of 6 and each remainder is equally
    // likely below it.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // reject the biased tail
    uint64_t r;
    do r = Next(); while (r >= limit);
    return static_cast<int>(low + static_cast<int64_t>(r % span));
}

// Takes the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 lets the result reach
// 1.
float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float low, float high) { return low + (high - low) * Value(); }

}  // namespace engine
