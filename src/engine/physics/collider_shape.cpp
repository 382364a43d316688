#include "engine/physics/collider_shape.h"

#include <cmath>
#include <utility>

#include "engine/physics/collider2d.h"

namespace engine::detail {

namespace {

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Half width of the box's shadow on axis `n`.
float radius(const WorldBox& b, Vec2 n) {
    return std::fabs(dot(n, b.u)) + std::fabs(dot(n, b.v));
}

bool separatedOn(const WorldBox& a, const WorldBox& b, Vec2 axis) {
    if (axis.x == 0.f && axis.y == 0.f) return false;  // a side of zero length gives no axis
    Vec2 d = b.center - a.center;
    return std::fabs(dot(axis, d)) >= radius(a, axis) + radius(b, axis);
}

}  // namespace

WorldBox worldBox(const Collider2D& collider) {
    Vec2 center, half;
    collider.localBox(center, half);
    return worldBox(collider.transform(), center, half);
}

bool overlaps(const WorldBox& a, const WorldBox& b) {
    if (a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY) return false;
    if (a.axisAligned() && b.axisAligned()) return true;
    // Separating axes: the side normals of both boxes.
    return !separatedOn(a, b, {-a.u.y, a.u.x}) && !separatedOn(a, b, {-a.v.y, a.v.x}) &&
           !separatedOn(a, b, {-b.u.y, b.u.x}) && !separatedOn(a, b, {-b.v.y, b.v.x});
}

bool raycast(const WorldBox& box, Vec2 origin, Vec2 dir, float maxLength, float& distance) {
    // In the box's own frame the box is [-1, 1]^2 and the ray keeps its parameter.
    float det = box.u.x * box.v.y - box.v.x * box.u.y;
    if (std::fabs(det) < 1e-30f) return false;
    float inv = 1.f / det;
    Vec2 r = origin - box.center;
    float q[2] = {(box.v.y * r.x - box.v.x * r.y) * inv, (-box.u.y * r.x + box.u.x * r.y) * inv};
    float d[2] = {(box.v.y * dir.x - box.v.x * dir.y) * inv,
                  (-box.u.y * dir.x + box.u.x * dir.y) * inv};
    float tMin = 0.f, tMax = maxLength;
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0.f) {
            if (std::fabs(q[k]) > 1.f) return false;
            continue;
        }
        float t1 = (-1.f - q[k]) / d[k];
        float t2 = (1.f - q[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tMin) tMin = t1;
        if (t2 < tMax) tMax = t2;
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}

}  // namespace engine::detail
