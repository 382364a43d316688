#pragma once

#include <cstddef>
#include <vector>

namespace peepster::synth {

/// Mono sample buffer that sounds are mixed into. A looping canvas wraps whatever runs past its
/// end back onto its start, so note tails at the loop point continue seamlessly on repeat.
class Canvas {
public:
    /// A silent canvas of `length` samples.
    Canvas(std::size_t length, bool looping);

    /// Adds `sound` scaled by `gain`, starting `startSeconds` into the canvas.
    void mix(double startSeconds, const std::vector<float>& sound, float gain);

    /// The mixed samples.
    const std::vector<float>& samples() const { return samples_; }
    /// The mixed samples, for in-place processing.
    std::vector<float>& samples() { return samples_; }

private:
    std::vector<float> samples_;
    bool looping_;
};

/// Subtracts the mean; on a loop this removes DC without creating a step at the seam.
void removeDc(std::vector<float>& samples);

/// Scales so the largest magnitude sits at `peakDb` dBFS; a silent buffer is left alone.
void normalisePeak(std::vector<float>& samples, double peakDb);

}  // namespace peepster::synth
