#pragma once
// The physics world of the engine: bodies, colliders, contacts, triggers and ray casts.
//
// Solid physics runs in Box2D: dynamic bodies, and every solid collider (a solid collider without
// a Rigidbody2D gets a static Box2D body of its own). Triggers never enter Box2D, not even those
// on dynamic bodies: Box2D re-inserts and re-queries every proxy that code moves and makes an
// island of every kinematic body, which costs ~90 us a frame for 200 moved sensors, and it
// reports a sensor overlap one step after it began. Instead one pass per step over the bounds of
// all colliders finds trigger overlaps, whatever moves the objects (see trigger_pass.h). A
// kinematic or static Rigidbody2D that carries only triggers has no Box2D body at all (its
// velocity is integrated here).
//
// Each fixed step: settings and code moves reach Box2D (a body gets a new placement only when
// its Transform::version() changed since it was last written or seen and the placement really
// differs from what Box2D holds; the own static body of a lone solid collider gets it once a
// dynamic body comes near enough to touch it, since Box2D makes no contact between two bodies
// that are not dynamic), Box2D steps (8 velocity, 3 position iterations; left out while no
// body is awake and nothing changed), moving bodies write their placement back to their
// transforms, the trigger pass runs, and then contact calls go out: trigger entries, trigger
// exits, collision entries. Calls go to every component of both objects, each getting the other
// collider; they stop once either collider is no longer active (user code may deactivate or destroy
// objects in a callback). An object that is deactivated, disabled or destroyed ends its overlaps
// silently.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

namespace engine {

class Engine;
class Collider2D;
class Rigidbody2D;

/// The first collider a ray met.
struct RaycastHit2D {
    /// The collider met (a raw pointer: use it now, do not keep it across frames).
    Collider2D* collider = nullptr;
    /// Where the ray entered it (the origin when it starts inside), world units.
    Vec2 point;
    /// Distance from the origin along the ray, world units (0 when it starts inside).
    float distance = 0.f;
};

/// Counts for tests and benchmarks.
struct PhysicsStats {
    int colliders = 0;       ///< active colliders
    int bodies = 0;          ///< simulated Rigidbody2D components
    int box2dBodies = 0;     ///< bodies in Box2D (static bodies of lone solid colliders included)
    int box2dFixtures = 0;   ///< shapes in Box2D
    int triggerPairs = 0;    ///< trigger overlaps going on
    int64_t box2dMoves = 0;  ///< placements handed to Box2D bodies so far (code moves)
    int64_t box2dSteps = 0;  ///< Box2D steps so far (a step with no body awake is left out)
};

/// Owned by the Engine (`engine.physics()`); one per engine.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `dt` seconds (the Engine calls it after every fixedUpdate).
    void step(float dt);

    /// Gravity in world units per second squared; (0, -9.81) by default.
    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    /// Whether colliders on layers `a` and `b` touch at all (contacts and trigger overlaps);
    /// every pair collides by default.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    /// The layers that `layer` collides with.
    LayerMask layerCollisionMask(int layer) const;
    /// Sets the whole row of `layer` (and the matching column).
    void setLayerCollisionMask(int layer, LayerMask collidesWith);

    /// The first active, enabled collider on a layer of `mask` that the ray from `origin` along
    /// `direction` (any length but zero) meets within `length` world units, triggers included; a
    /// collider the ray starts inside is met at distance 0. Sees transforms as they are now.
    std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float length,
                                        LayerMask mask = LayerMask::all());

    /// What is registered and what Box2D holds right now.
    PhysicsStats stats() const;

    // --- used by Collider2D and Rigidbody2D ---------------------------------------------------
    /// Registration while the component is active and enabled.
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);
    /// Its shape or trigger flag changed.
    void colliderChanged(Collider2D& collider);
    /// World bounds of a registered collider (cached per transform version).
    Rect colliderBounds(Collider2D& collider);
    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    /// Its type, mass, gravity scale or constraints changed.
    void bodyChanged(Rigidbody2D& body);
    /// The body's velocity was set by code (already stored in the component).
    void bodyVelocityChanged(Rigidbody2D& body);
    /// Velocity of a registered body: linear (units/s) and angular (degrees/s).
    Vec2 bodyVelocity(const Rigidbody2D& body) const;
    float bodyAngularVelocity(const Rigidbody2D& body) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
