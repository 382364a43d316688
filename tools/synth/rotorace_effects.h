#pragma once

#include <vector>

#include "effects.h"

namespace peepster::synth {

/// The helicopter game's sound effects, one per source of its sound manager
/// ("Sounds/RotorAce/<source>.wav").
const std::vector<SoundEffect>& rotorAceEffects();

}  // namespace peepster::synth
