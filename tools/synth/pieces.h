#pragma once

#include <vector>

#include "music.h"

namespace peepster::synth {

/// The eleven background loops, BGM_00 to BGM_10 in order.
const std::vector<Piece>& backgroundPieces();

}  // namespace peepster::synth
