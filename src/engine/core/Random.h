#pragma once
// The engine's random generator: seedable, deterministic for a seed. Integer ranges exclude the upper
// bound, float ranges include both ends.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed) { mGen.seed(seed); }

    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    double Range(double minInclusive, double maxInclusive);
    float Value(); // [0, 1]
    uint64_t NextBits() { return mGen(); }

    // The running engine's generator.
    static Random& Global();

private:
    std::mt19937_64 mGen;
};

} // namespace engine
