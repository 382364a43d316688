#pragma once
// A collider's shape as placed in the world, and the exact tests the physics passes run on it.
// Internal to the physics bridge.

#include "engine/core/math.h"

namespace engine {
class Collider2D;
}

namespace engine::detail {

/// A collider box in world space: its centre and two half-axis vectors (a parallelogram, so a
/// box under a rotated, non-uniformly scaled parent stays exact), plus its axis-aligned bounds.
struct WorldBox {
    Vec2 center;
    Vec2 u;  ///< centre to the middle of the local +x side
    Vec2 v;  ///< centre to the middle of the local +y side
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;

    bool axisAligned() const { return u.y == 0.f && v.x == 0.f; }
    Rect bounds() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

/// The collider's box under its object's current world transform.
WorldBox worldBox(const Collider2D& collider);

/// True when the two boxes share interior points (boxes that only touch do not overlap).
bool overlaps(const WorldBox& a, const WorldBox& b);

/// Ray from `origin` along the unit vector `dir`: true if it meets the box within `maxLength`,
/// with `distance` the entry distance (0 when the origin is inside).
bool raycast(const WorldBox& box, Vec2 origin, Vec2 dir, float maxLength, float& distance);

}  // namespace engine::detail
