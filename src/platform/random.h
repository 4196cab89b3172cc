#pragma once
// One seeded random source per world: the same seed gives the same game on every machine,
// because the generator and the range mapping are our own (xoshiro128** seeded by splitmix64).

#include <cstdint>

namespace cf {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    uint32_t NextU32();
    // Uniform integer in [min, max], both ends included; min when max < min.
    int Range(int min, int max);
    // Uniform float in [0, 1], both ends included.
    float Value();
    // Uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Value(); }

  private:
    uint32_t s_[4];
};

}  // namespace cf
