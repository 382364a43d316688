#pragma once
// One seedable generator for the whole module (a small PCG32, so that a seed gives the same
// sequence on every platform and standard library).

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { seed_(seed); }

    /// Restarts the sequence from `seed`.
    void seed(uint64_t s) { seed_(s); }
    /// Uniform integer in [lo, hi): the upper bound is excluded. Returns lo when hi <= lo.
    int range(int lo, int hi);
    /// Uniform real in [lo, hi]: both ends can come out.
    float range(float lo, float hi);
    /// Uniform real in [0, 1].
    float value();
    /// Raw 32 random bits.
    uint32_t next();

private:
    void seed_(uint64_t s);
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

/// The module's generator. Tests and headless runs seed it.
Random& random();

}  // namespace engine
