#pragma once
// What a component learns about a solid contact that began (Component::onCollisionEnter).

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class GameObject;

/// One side's view of a solid contact, valid only during the onCollisionEnter call.
struct Collision2D {
    /// The other collider.
    Collider2D* collider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// Where the two touched, in world units (the mean of the contact points).
    Vec2 point;
    /// The other body's velocity minus this side's, at the contact point, as the contact began
    /// (units per second; a body without a Rigidbody2D counts as still).
    Vec2 relativeVelocity;
};

}  // namespace engine
