/*
 * Keeps a body's settings in the component and passes changes on to the physics world while world_
 * is set. Setters store the value first and then notify the world, so a body outside the
 * simulation keeps it for later. Velocities are the exception on reading: the getters ask the
 * world while it simulates the body, and the stored fields may then be out of date.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-4f;
}  // namespace

void Rigidbody2D::takeLiveSceneData(Rigidbody2D& copy, const Rigidbody2D& src) {
    // Read through the getters, since the source's own fields can lag behind the simulation.
    copy.velocity_ = src.velocity();
    copy.angularVelocity_ = src.angularVelocity();
}

Rigidbody2D::~Rigidbody2D() {
    // The world's record points at this component, so a body still registered must leave before it
    // is gone.
    if (world_) world_->removeBody(*this);
}

void Rigidbody2D::setBodyType(BodyType type) {
    if (type == type_) return;
    // Keep the motion a simulated body had, so a switch to dynamic and back loses nothing.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    // Assigned only after both reads, because the getters return zero once type_ is Static.
    type_ = type;
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody2D::setMass(float mass) {
    // Zero or a negative mass becomes 0.0001.
    mass_ = std::max(mass, kMinMass);
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (world_) world_->bodyChanged(*this);
}

Vec2 Rigidbody2D::velocity() const {
    if (type_ == BodyType::Static) return {};
    return world_ ? world_->bodyVelocity(*this) : velocity_;
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    velocity_ = maskFrozen(velocity);
    if (world_) world_->bodyVelocityChanged(*this);
}

float Rigidbody2D::angularVelocity() const {
    if (type_ == BodyType::Static) return 0.f;
    return world_ ? world_->bodyAngularVelocity(*this) : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = hasAll(constraints_, Constraints::FreezeRotation) ? 0.f : degreesPerSecond;
    if (world_) world_->bodyVelocityChanged(*this);
}

void Rigidbody2D::setConstraints(Constraints constraints) {
    // Fetches the live motion before masking: (3, -2) with FreezePositionY continues as (3, 0).
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    constraints_ = constraints;
    velocity_ = maskFrozen(velocity_);
    if (hasAll(constraints_, Constraints::FreezeRotation)) angularVelocity_ = 0.f;
    if (world_) {
        world_->bodyVelocityChanged(*this);
        world_->bodyChanged(*this);
    }
}

Vec2 Rigidbody2D::maskFrozen(Vec2 v) const {
    // FreezePosition (3) holds both bits, so it passes both tests and clears x and y.
    if (hasAll(constraints_, Constraints::FreezePositionX)) v.x = 0.f;
    if (hasAll(constraints_, Constraints::FreezePositionY)) v.y = 0.f;
    return v;
}

void Rigidbody2D::onEnable() {
    gameObject().scene()->engine().physics().addBody(*this);
}

void Rigidbody2D::onDisable() {
    if (world_) world_->removeBody(*this);
}

}  // namespace engine
