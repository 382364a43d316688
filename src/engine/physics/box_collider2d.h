#pragma once
// A box-shaped 2D collider.

#include "engine/physics/collider2d.h"

namespace engine {

/// A rectangle of `size` around the object's origin plus `offset`, in local units: the object's
/// world scale scales it (a mirrored, negative scale is the same box) and its rotation turns it.
class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size, bool isTrigger = false);
    BoxCollider2D(const BoxCollider2D& o) = default;

    /// Width and height in local units (default 1 x 1).
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    void localBox(Vec2& center, Vec2& halfExtents) const override;

private:
    Vec2 size_{1.f, 1.f};
};

}  // namespace engine
