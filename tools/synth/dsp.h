#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace peepster::synth {

/// Sample rate of every generated file, in Hz.
inline constexpr int kSampleRate = 22050;

/// Pi, for the few places that need radians.
inline constexpr double kPi = 3.14159265358979323846;

namespace detail {
inline constexpr std::size_t kSineTableSize = 2048;
/// One period of a sine plus a wrap-around entry, for linear interpolation.
extern const std::array<float, kSineTableSize + 1> kSineTable;
}  // namespace detail

/// Sine of a phase given in cycles (1.0 is one full period), read from a lookup table.
/// Inline and table-driven because it runs for every partial of every sample; std::sin and
/// std::floor (a library call without SSE4.1) made it the largest cost of the whole build step.
inline float sineCycle(double cycles) {
    using detail::kSineTableSize;
    auto whole = static_cast<std::int64_t>(cycles);
    if (static_cast<double>(whole) > cycles) {
        --whole;  // the cast truncates toward zero; negative phases need the floor
    }
    const double pos = (cycles - static_cast<double>(whole)) * kSineTableSize;
    auto index = static_cast<std::size_t>(pos);
    if (index >= kSineTableSize) {
        index = kSineTableSize - 1;  // a phase a hair below a whole cycle can round up
    }
    const auto frac = static_cast<float>(pos - static_cast<double>(index));
    const float a = detail::kSineTable[index];
    return a + (detail::kSineTable[index + 1] - a) * frac;
}

/// Frequency in Hz of a MIDI note number (69 is A4 = 440 Hz); fractional notes bend pitch.
double midiToHz(double note);

/// Number of samples in `seconds`, rounded to the nearest sample.
std::size_t secondsToSamples(double seconds);

/// Small deterministic pseudo-random source (xorshift32); the same sequence on every platform,
/// so the generated files are byte-identical from build to build.
class Rng {
public:
    /// Starts the sequence from `seed` (zero is remapped, xorshift would stick at zero).
    explicit Rng(std::uint32_t seed);
    /// Next raw 32-bit value.
    std::uint32_t next();
    /// Uniform value in [0, 1).
    float uniform();
    /// Uniform value in [-1, 1), used as white noise.
    float bipolar();
    /// Uniform integer in [0, n); n must be positive.
    int below(int n);

private:
    std::uint32_t state_;
};

/// One-pole filter, enough to shape noise and darken tones.
class OnePole {
public:
    /// Sets the -3 dB corner frequency in Hz.
    void setCutoff(double hz);
    /// Low-passes one sample.
    float lowPass(float x);
    /// High-passes one sample (input minus its low-passed copy).
    float highPass(float x);

private:
    float coeff_ = 1.0F;
    float state_ = 0.0F;
};

/// Attack/decay/sustain/release envelope; times in seconds, sustain a level in [0, 1].
struct Adsr {
    float attack;
    float decay;
    float sustain;
    float release;

    /// Level at `t` seconds after the note starts, for a note held for `gate` seconds.
    float level(float t, float gate) const;
    /// Level while the note is still held.
    float heldLevel(float t) const;
};

}  // namespace peepster::synth
