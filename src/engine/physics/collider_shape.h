#pragma once
// A collider's shape as placed in the world, and the exact tests the physics passes run on it.
// Internal to the physics bridge.

#include <cmath>

#include "engine/core/game_object.h"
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

/// The box of `localCenter` +- `halfExtents` (object space) under `t` as it is now.
inline WorldBox worldBox(const Transform& t, Vec2 localCenter, Vec2 halfExtents);

/// The collider's box under its object's current world transform.
WorldBox worldBox(const Collider2D& collider);

/// True when the two boxes share interior points (boxes that only touch do not overlap).
bool overlaps(const WorldBox& a, const WorldBox& b);

/// Ray from `origin` along the unit vector `dir`: true if it meets the box within `maxLength`,
/// with `distance` the entry distance (0 when the origin is inside).
bool raycast(const WorldBox& box, Vec2 origin, Vec2 dir, float maxLength, float& distance);

// ---------------------------------------------------------------------------------------------

inline WorldBox worldBox(const Transform& t, Vec2 lc, Vec2 h) {
    float m00, m01, m10, m11, tx, ty;
    Vec3 e = t.localEulerAngles();
    if (!t.gameObject().parent() && e.x == 0.f && e.y == 0.f) {
        // A root turned only in-plane: the numbers worldMatrix() gives, without its six sines
        // and cosines and its cache refresh (objects that code moves every frame are roots).
        Vec3 p = t.localPosition();
        Vec3 s = t.localScale();
        float cz = 1.f, sz = 0.f;
        if (e.z != 0.f) {
            cz = std::cos(e.z * kDegToRad);
            sz = std::sin(e.z * kDegToRad);
        }
        m00 = cz * s.x;
        m01 = -sz * s.y;
        m10 = sz * s.x;
        m11 = cz * s.y;
        tx = p.x;
        ty = p.y;
    } else {
        const Affine& w = t.worldMatrix();
        m00 = w.m[0][0];
        m01 = w.m[0][1];
        m10 = w.m[1][0];
        m11 = w.m[1][1];
        tx = w.t.x;
        ty = w.t.y;
    }
    WorldBox b;
    b.center = {m00 * lc.x + m01 * lc.y + tx, m10 * lc.x + m11 * lc.y + ty};
    b.u = {m00 * h.x, m10 * h.x};
    b.v = {m01 * h.y, m11 * h.y};
    float ex = std::fabs(b.u.x) + std::fabs(b.v.x);
    float ey = std::fabs(b.u.y) + std::fabs(b.v.y);
    b.minX = b.center.x - ex;
    b.maxX = b.center.x + ex;
    b.minY = b.center.y - ey;
    b.maxY = b.center.y + ey;
    return b;
}

}  // namespace engine::detail
