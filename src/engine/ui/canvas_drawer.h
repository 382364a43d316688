#pragma once
// Engine-internal: draws one canvas's widgets.

namespace engine {
class Canvas;
}

namespace engine::detail {

struct DrawContext;

/// Lays out and draws the widgets under `canvas` in hierarchy order (parents before children),
/// skipping inactive objects and subtrees that have an enabled canvas of their own.
void drawCanvas(DrawContext& ctx, Canvas& canvas);

}  // namespace engine::detail
