/*
 * Ties a collider's registration with the physics world to its being enabled, and passes changed
 * settings on. world_ decides: without it the setters only store their values, which addCollider()
 * reads on registration.
 */
#include "engine/physics/collider2d.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

Collider2D::~Collider2D() {
    if (world_) world_->removeCollider(*this);
}

void Collider2D::setTrigger(bool isTrigger) {
    if (isTrigger == trigger_) return;
    trigger_ = isTrigger;
    if (world_) world_->colliderChanged(*this);
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::shapeChanged() {
    if (world_) world_->colliderChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // The walk starts at the object itself, so its own enabled body wins over an ancestor's. A
    // disabled body is passed over and the search goes on upwards.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* rb = detail::componentCast<Rigidbody2D>(c.get()); rb && rb->enabled()) return rb;
    return nullptr;
}

Rect Collider2D::bounds() const {
    if (world_) return world_->colliderBounds(const_cast<Collider2D&>(*this));
    return detail::worldBox(*this).bounds();
}

void Collider2D::onEnable() {
    gameObject().scene()->engine().physics().addCollider(*this);
}

void Collider2D::onDisable() {
    if (world_) world_->removeCollider(*this);
}

}  // namespace engine
