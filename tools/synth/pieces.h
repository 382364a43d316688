#pragma once

#include "music.h"

#include <vector>

namespace peepster::synth {

/// The eleven background loops, BGM_00 to BGM_10 in order.
const std::vector<PieceSpec>& backgroundPieces();

}  // namespace peepster::synth
