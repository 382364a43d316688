#pragma once
// Engine-internal: draws one canvas's widgets.

namespace engine {
class Canvas;
class Graphic;
}  // namespace engine

namespace engine::detail {

struct DrawContext;

/// Lays out and draws the widgets under `canvas` in hierarchy order (parents before children),
/// skipping inactive objects and subtrees that have an enabled canvas of their own.
/// `from`, when not null, is a widget of the canvas: those before it in drawing order are
/// skipped (it covers them).
void drawCanvas(DrawContext& ctx, Canvas& canvas, const Graphic* from = nullptr);

/// The last widget of `canvas` that covers the whole view opaque (Graphic::coversView), or null.
const Graphic* lastCover(DrawContext& ctx, Canvas& canvas);

}  // namespace engine::detail
