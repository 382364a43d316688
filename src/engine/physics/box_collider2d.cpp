/*
 * Turns a box's size into the collider base's terms: resizing goes through shapeChanged(), and
 * localBox() gives positive half extents even for negative sizes.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>

namespace engine {

BoxCollider2D::BoxCollider2D(Vec2 size, bool isTrigger) {
    size_ = size;
    setTrigger(isTrigger);
}

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::localBox(Vec2& center, Vec2& halfExtents) const {
    center = offset();
    halfExtents = {std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
}

}  // namespace engine
