#pragma once
// Engine-internal: where a UI rectangle sits. Layout runs top-down from the canvas while
// drawing (each rectangle from its container's frame), and bottom-up for a single query.

#include "engine/core/math.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace engine::detail {

/// A placed rectangle: `matrix` maps its own space (origin at the pivot) to canvas units.
struct UiFrame {
    Affine matrix;
    Vec2 size;
    Vec2 pivot;
    Rect localRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

/// The frame of a whole canvas: canvas units, origin at its lower-left corner.
UiFrame canvasFrame(const Canvas& canvas);
/// The frame of the screen at scale 1, for rectangles outside any canvas.
UiFrame screenFrame();
/// A rectangle laid out in a container of `parentSize`: lower-left relative to the container's
/// lower-left corner, and size.
Rect layoutRect(const RectTransform& rt, Vec2 parentSize);
/// The frame of `rt` inside the container frame `parent`.
UiFrame childFrame(const UiFrame& parent, const RectTransform& rt);
/// The size of the frame `object`'s rectangle is laid out in (its canvas, or the nearest
/// ancestor rectangle), without its placement: cheaper where only the size matters.
Vec2 containerSize(const GameObject& object);
/// The frame of `rt`, found through its ancestors.
UiFrame frameOf(const RectTransform& rt);
/// The same, with the canvas it lies in (on its object or the nearest ancestor; null outside
/// any canvas), found on the same walk.
UiFrame frameOf(const RectTransform& rt, const Canvas*& canvas);

}  // namespace engine::detail
