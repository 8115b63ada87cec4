/*
 * Maps raw 64-bit draws onto ranges, one draw per number.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range gives the lower bound and draws nothing.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Range(-2, 3) has span 5, so remainders 0 to 4 give -2 to 2. 64-bit arithmetic keeps the
    // widest int ranges from overflowing.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(mGen() % span));
}

double Random::Range(double minInclusive, double maxInclusive) {
    // 53 random bits over [0, 2^53 - 1] reach both ends exactly.
    const double unit = static_cast<double>(mGen() >> 11) / static_cast<double>((uint64_t(1) << 53) - 1);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

float Random::Range(float minInclusive, float maxInclusive) {
    // The top 24 bits, divided by their largest value, reach exactly 1.
    const double unit = static_cast<double>(mGen() >> 40) / static_cast<double>((uint64_t(1) << 24) - 1);
    return static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit);
}

float Random::Value() { return Range(0.0f, 1.0f); }

Random& Random::Global() { return Engine::I().GetRandom(); }

} // namespace engine
