/*
 * Advances one 64-bit state by a multiply and add, and derives the integer and float ranges from
 * its 32-bit outputs.
 */
#include "engine/platform/random.h"

namespace engine {

void Random::seed_(uint64_t s) {
    state_ = 0;
    // The increment is forced odd, which the generator needs for its full period.
    inc_ = (s << 1u) | 1u;
    next();
    state_ += s;
    next();
}

uint32_t Random::next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened before subtracting, so extreme bounds cannot overflow an int. For range(0, 10), a
    // raw 0x80000000 picks 5.
    auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Lemire's multiply-shift: unbiased enough for spans far below 2^32.
    uint64_t pick = (static_cast<uint64_t>(next()) * span) >> 32u;
    return static_cast<int>(lo + static_cast<int64_t>(pick));
}

float Random::value() {
    // 24 bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(next() >> 8u) / 16777215.0f;
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

Random& random() {
    static Random r;
    return r;
}

}  // namespace engine
