#pragma once

#include <vector>

namespace peepster::synth {

/// Room ambience for the music: a small Schroeder reverb (four damped combs into two
/// all-passes), tuned for 22 kHz. Returns only the wet signal for a buffer treated as
/// endlessly repeating: the reverb runs over the loop once to reach its steady state, then
/// again for the output, so the tail of the loop's end rings into its start.
std::vector<float> loopedReverb(const std::vector<float>& loop);

}  // namespace peepster::synth
