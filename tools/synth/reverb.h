#pragma once

#include <vector>

namespace peepster::synth {

/// Room ambience for the music: a small Schroeder reverb (four damped combs into two
/// all-passes), tuned for 22 kHz. Returns only the wet signal for a buffer treated as
/// endlessly repeating: the reverb is first fed the loop's end, so that tail rings on into the
/// start and the seam is as smooth as any other point.
std::vector<float> loopedReverb(const std::vector<float>& loop);

}  // namespace peepster::synth
