#pragma once
// The pieces every sound effect is built from: a buffer filled sample by sample, the finishing
// treatment, a rounded square wave, a bell tone and a phase accumulator for sweeps.

#include <cstddef>
#include <vector>

#include "dsp.h"

namespace peepster::synth {

/// Buffer of `seconds` filled by `sample(t)`, t in seconds.
template <typename Fn>
std::vector<float> generate(double seconds, Fn sample) {
    std::vector<float> out(secondsToSamples(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = sample(static_cast<float>(i) / kSampleRate);
    }
    return out;
}

/// Treatment every effect gets: DC blocked, a 1 ms fade-in and a 15 ms fade-out so the sound
/// starts and stops without a click, then the peak set to `peakDb`.
std::vector<float> finish(std::vector<float> s, double peakDb);

/// Rounded square wave (odd harmonics 1, 3, 5): chiptune colour without the harshness.
inline float softSquare(double phase) {
    return sineCycle(phase) + 0.3F * sineCycle(3.0 * phase) + 0.12F * sineCycle(5.0 * phase);
}

/// Bell-like tone (partials 1, 2, 3 falling away), the colour of the dings and jingles.
inline float bellTone(double phase) {
    return sineCycle(phase) + 0.25F * sineCycle(2.0 * phase) + 0.08F * sineCycle(3.0 * phase);
}

/// Phase accumulator for sweeps, where frequency changes every sample.
class Sweep {
public:
    /// The phase before this sample, then a step of `hz` onward.
    double advance(double hz) {
        const double p = phase_;
        phase_ += hz / kSampleRate;
        return p;
    }

private:
    double phase_ = 0.0;
};

}  // namespace peepster::synth
