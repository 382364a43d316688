#pragma once
// Rectangles of UI widgets, laid out inside their parent's rectangle.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

/// Scene data of RectTransform: what a copy of it keeps (see engine::Component).
struct RectTransformData {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// The point the rectangle turns and scales about, in fractions of its size.
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offsetMin;
    Vec2 offsetMax;
};

/// The rectangle of a widget. Its corners are placed relative to the parent rectangle (the
/// nearest ancestor with a RectTransform, or the canvas): the lower-left corner at `offsetMin`
/// from the point `anchorMin` (fractions of the parent rectangle), the upper-right corner at
/// `offsetMax` from the point `anchorMax`; offsets are in canvas units. The object's Transform
/// gives the rectangle's turn (local Euler degrees, about the pivot; 180 degrees about y mirrors
/// it) and scale (about the pivot); its local position is not used.
class RectTransform final : public ComponentWith<RectTransformData> {
public:
    /// Sets both anchors; the offsets stay.
    void setAnchors(Vec2 min, Vec2 max);
    /// Sets the offsets so that the rectangle has `size` (canvas units, in the parent as it is
    /// now) and its pivot sits at `anchoredPosition` from the anchors' reference point (the
    /// anchors blended by the pivot). The anchors stay.
    void setSizeAndPosition(Vec2 size, Vec2 anchoredPosition);
    /// Moves the rectangle so that its pivot sits at `anchoredPosition`; the size stays.
    void setAnchoredPosition(Vec2 anchoredPosition);
    /// Size in canvas units (depends on the parent's size for stretched anchors).
    Vec2 size() const;
    /// offsetMax - offsetMin: the size beyond the anchors' span.
    Vec2 sizeDelta() const { return offsetMax - offsetMin; }
    /// The pivot's position relative to the anchors' reference point.
    Vec2 anchoredPosition() const;
    /// The rectangle in the parent rectangle's space: its lower-left corner relative to the
    /// parent's lower-left corner, and its size (canvas units, before turn and scale).
    Rect rect() const;
    /// The rectangle in its own space: origin at the pivot, (-pivot x size, size).
    Rect localRect() const;
    /// Maps own-space points (origin at the pivot) to canvas units, through every parent's
    /// placement, turn and scale.
    Affine canvasMatrix() const;
    /// The screen-pixel axis-aligned box around the placed rectangle.
    Rect screenRect() const;
    /// True if the screen point (pixels, bottom-left origin) is inside the placed rectangle
    /// (exact for turned rectangles; never for a rectangle scaled flat).
    bool containsScreenPoint(Vec2 screen) const;
    /// The canvas on this object or its nearest ancestor, or null.
    Canvas* canvas() const;
};

}  // namespace engine
