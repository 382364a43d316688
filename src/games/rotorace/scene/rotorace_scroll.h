#pragma once
// Scenery that scrolls left by itself: the helicopter stays near the left edge while the world
// seems to pass under it. Each tile moves left and jumps ahead by `span` when it has left the
// view, so a few tiles side by side make an endless strip. It stands still once the game is over,
// like the road objects.

#include "engine/core/component.h"

namespace scenes {

/// Scene data of RotorAceScroll: what a copy of it keeps (see engine::Component).
struct RotorAceScrollData {
    /// World units per second to the left.
    float speed = 1.f;
    /// Length of the whole strip: a tile whose x reaches `wrapAt` moves ahead by this much.
    float span = 0.f;
    float wrapAt = 0.f;
};

/// On each tile of a scrolling strip of the helicopter game's backdrop.
class RotorAceScroll : public engine::ComponentWith<RotorAceScrollData> {
public:
    void update() override;
};

}  // namespace scenes
