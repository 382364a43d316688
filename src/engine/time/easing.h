#pragma once
// Easing functions: pure maps of normalised time [0, 1] to progress.

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine };

/// Progress at normalised time `t` (clamped to [0, 1]).
float ease(Ease e, float t);

}  // namespace engine
