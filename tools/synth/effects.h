#pragma once

#include <string_view>
#include <vector>

namespace peepster::synth {

/// One generated sound effect: its file under the asset root and the function that makes it.
struct SoundEffect {
    std::string_view path;           ///< relative to the asset root, e.g. "Sounds/Bird/flap.wav"
    std::vector<float> (*render)();  ///< finished samples: faded ends, peak-normalised
};

/// Every sound effect the games load.
const std::vector<SoundEffect>& soundEffects();

}  // namespace peepster::synth
