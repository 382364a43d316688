/*
 * Mixes sounds into one buffer and offers two in-place passes over the samples: removing the mean
 * and scaling the peak.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "dsp.h"

namespace peepster::synth {

Canvas::Canvas(std::size_t length, bool looping) : samples_(length), looping_(looping) {}

void Canvas::mix(double startSeconds, const std::vector<float>& sound, float gain) {
    const std::size_t n = samples_.size();
    if (n == 0) {
        return;
    }
    std::size_t at = secondsToSamples(startSeconds);
    if (looping_) {
        // Lets a start past the end land inside the loop: with 100 samples, position 250 becomes
        // 50.
        at %= n;
    }
    for (const float s : sound) {
        if (at >= n) {
            if (!looping_) {
                return;
            }
            // A sound longer than the loop wraps more than once and adds onto itself.
            at = 0;
        }
        samples_[at++] += gain * s;
    }
}

void removeDc(std::vector<float>& samples) {
    if (samples.empty()) {
        return;
    }
    const double mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    for (float& s : samples) {
        s = static_cast<float>(s - mean);
    }
}

void normalisePeak(std::vector<float>& samples, double peakDb) {
    float peak = 0.0F;
    for (const float s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    if (peak <= 0.0F) {
        return;
    }
    // A target of -6 dB is a factor of about 0.501, so a peak of 0.25 gives a gain near 2.
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& s : samples) {
        s *= gain;
    }
}

}  // namespace peepster::synth
