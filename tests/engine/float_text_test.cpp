// The float text the report and the configuration's conversions use: the portable form (the
// web build's) names the same shortest decimal as to_chars (the native one's).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "engine/core/float_text.h"

namespace {

// Both forms round-trip, and below 10^7 (every figure the module writes: speeds, seconds) they
// name the same decimal. Above it to_chars may write all of an integer's digits where fewer do.
void expectSameDecimal(float v) {
    const std::string portable = engine::shortestFloatTextByPrintf(v);
    const std::string native = engine::shortestFloatText(v);
    EXPECT_EQ(std::strtof(portable.c_str(), nullptr), v) << portable;
    if (std::fabs(v) < 1e7f) {
        EXPECT_EQ(std::strtod(portable.c_str(), nullptr), std::strtod(native.c_str(), nullptr))
            << portable << " vs " << native;
    }
}

}  // namespace

TEST(FloatText, PortableFormNamesToCharsShortestDecimal) {
    for (float v : {0.f, 0.1f, 400.3f, 180.f, 200.5f, -3.25f, 1e-7f, 3.4028235e38f, 1.17549435e-38f,
                    16777216.f, 0.3f, 2.f / 3.f})
        expectSameDecimal(v);
    // Powers of two, where the gap below a float is half the gap above it.
    for (int e = -30; e <= 30; ++e) expectSameDecimal(std::ldexp(1.f, e));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> speeds(0.f, 600.f);
    for (int i = 0; i < 20000; ++i) expectSameDecimal(speeds(random));
    std::uniform_int_distribution<uint32_t> bits(0, 0x7f7fffffu);
    for (int i = 0; i < 20000; ++i) {
        const uint32_t b = bits(random);
        float v;
        static_assert(sizeof v == sizeof b);
        std::memcpy(&v, &b, sizeof v);
        expectSameDecimal(v);
    }
}

