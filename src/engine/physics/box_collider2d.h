#pragma once
// A box-shaped 2D collider.

#include "engine/physics/collider2d.h"

namespace engine {

/// Scene data of BoxCollider2D: what a copy of it keeps (see engine::Component).
struct BoxCollider2DData {
    // Written through the component's setters (the fields ending in _).
    Vec2 size_{1.f, 1.f};
};

/// A rectangle of `size` around the object's origin plus `offset`, in local units: the object's
/// world scale scales it (a mirrored, negative scale is the same box) and its rotation turns it.
class BoxCollider2D final : public ComponentWith<BoxCollider2DData, Collider2D> {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, bool isTrigger = false);

    /// Width and height in local units (default 1 x 1).
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    void localBox(Vec2& center, Vec2& halfExtents) const override;

};

}  // namespace engine
