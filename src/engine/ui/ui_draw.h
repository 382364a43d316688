#pragma once
// Engine-internal: what a widget needs to draw itself.

#include "engine/render/draw.h"

namespace engine {
class Canvas;
}

namespace engine::detail {

struct UiDrawContext {
    DrawContext& base;
    const Canvas& canvas;
    /// Screen pixels per canvas unit.
    float scale;
    /// The canvas scaler's reference pixels per unit.
    float referencePixelsPerUnit;
    /// Canvas units to target pixels (y down).
    Affine2 canvasToTarget;
};

}  // namespace engine::detail
