#pragma once
// The game's one seedable random source.
#include <cstdint>

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [low, high); low when high <= low.
    [[nodiscard]] static int Range(int low, int high);
    // Uniform in [low, high].
    [[nodiscard]] static float Range(float low, float high);
    // Uniform in [0, 1].
    [[nodiscard]] static float Value();

private:
    static uint64_t Next();
};

}  // namespace engine
