#pragma once

#include <cstdint>
#include <vector>

namespace peepster::synth {

/// Pitched instrument voices of the music loops; all soft-edged on purpose.
enum class Timbre {
    Pluck,    ///< harp-like string, bright attack fading to a round tone
    Bell,     ///< music-box bell with long ring
    Pad,      ///< slow-swelling detuned organ-like pad
    Piano,    ///< FM electric piano
    Marimba,  ///< wooden bar, short and mellow
    Flute,    ///< breathy sine lead with delayed vibrato
    Bass,     ///< round plucked bass
};

/// Light percussion sounds.
enum class Drum {
    Kick,    ///< soft low thump
    Hat,     ///< short closed hi-hat tick
    Shaker,  ///< soft noise shake
    Rim,     ///< woodblock knock
    Brush,   ///< brushed snare
};

/// Renders one note of `timbre` at `hz`, held for `gateSeconds` and velocity in [0, 1];
/// the returned buffer includes the release tail.
std::vector<float> renderNote(Timbre timbre, double hz, double gateSeconds, float velocity);

/// Renders one percussion hit; `seed` varies the noise so repeated hits are not identical.
std::vector<float> renderDrum(Drum drum, float velocity, std::uint32_t seed);

}  // namespace peepster::synth
