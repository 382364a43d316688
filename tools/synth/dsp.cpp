/*
 * Supplies the numeric pieces of the synthesiser: a sine table filled at start-up, pitch and time
 * conversions, a repeatable random source, a one-pole filter and a note envelope.
 */
#include "dsp.h"

#include <cmath>

namespace peepster::synth {

namespace detail {

const std::array<float, kSineTableSize + 1> kSineTable = [] {
    std::array<float, kSineTableSize + 1> t{};
    for (std::size_t i = 0; i <= kSineTableSize; ++i) {
        t[i] = static_cast<float>(std::sin(2.0 * kPi * static_cast<double>(i) / kSineTableSize));
    }
    return t;
}();

}  // namespace detail

double midiToHz(double note) {
    // Twelve notes double the frequency: note 81 gives 880 Hz.
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

std::size_t secondsToSamples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

Rng::Rng(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9U : seed) {}

std::uint32_t Rng::next() {
    state_ ^= state_ << 13U;
    state_ ^= state_ >> 17U;
    state_ ^= state_ << 5U;
    return state_;
}

float Rng::uniform() {
    // Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
    return static_cast<float>(next() >> 8U) / 16777216.0F;
}

float Rng::bipolar() {
    return uniform() * 2.0F - 1.0F;
}

int Rng::below(int n) {
    return static_cast<int>(next() % static_cast<std::uint32_t>(n));
}

void OnePole::setCutoff(double hz) {
    // Leaves state_ alone, so the corner can be moved for each sample of a sweep without a
    // restart.
    coeff_ = static_cast<float>(1.0 - std::exp(-2.0 * kPi * hz / kSampleRate));
}

float OnePole::lowPass(float x) {
    state_ += coeff_ * (x - state_);
    return state_;
}

float OnePole::highPass(float x) {
    return x - lowPass(x);
}

float Adsr::heldLevel(float t) const {
    if (t < attack) {
        return t / attack;
    }
    if (t < attack + decay) {
        return 1.0F - (1.0F - sustain) * (t - attack) / decay;
    }
    return sustain;
}

float Adsr::level(float t, float gate) const {
    if (t < 0.0F) {
        return 0.0F;
    }
    if (t < gate) {
        return heldLevel(t);
    }
    // With release 0.2 and 0.05 s past the gate, left is 0.75 and the level is 0.5625 of its value
    // at the gate.
    const float left = 1.0F - (t - gate) / release;
    // Squared fade: ends with zero slope, so note tails die out without a click.
    return left <= 0.0F ? 0.0F : heldLevel(gate) * left * left;
}

}  // namespace peepster::synth
