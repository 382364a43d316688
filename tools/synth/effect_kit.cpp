/*
 * Gives a raw effect its final shape in one pass over the samples, then sets its level.
 */
#include "effect_kit.h"

#include "canvas.h"

namespace peepster::synth {

std::vector<float> finish(std::vector<float> s, double peakDb) {
    OnePole dc;
    dc.setCutoff(25.0);
    const std::size_t in = secondsToSamples(0.001);
    const std::size_t out = secondsToSamples(0.015);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = dc.highPass(s[i]);
        if (i < in) {
            s[i] *= static_cast<float>(i) / static_cast<float>(in);
        }
        // Counts down to 0 at the last sample, so the sound ends on exact silence.
        const std::size_t left = s.size() - 1 - i;
        if (left < out) {
            const float x = static_cast<float>(left) / static_cast<float>(out);
            s[i] *= x * x;
        }
    }
    // Runs last, since the filter and the fades change the peak.
    normalisePeak(s, peakDb);
    return s;
}

}  // namespace peepster::synth
