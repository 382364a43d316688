#pragma once
// A 2D rigid body: makes its object (and the colliders on it and below it) move under physics.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;

/// How a body moves.
enum class BodyType : uint8_t {
    /// Never moves by itself; moved only by setting its transform.
    Static,
    /// Moves by its velocity (or by code), pushes dynamic bodies, feels no forces.
    Kinematic,
    /// Falls, collides and bounces; its transform follows the simulation.
    Dynamic,
};

/// Degrees of freedom a dynamic body gives up. Combine with `|`.
enum class Constraints : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};

constexpr Constraints operator|(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr Constraints operator&(Constraints a, Constraints b) {
    return static_cast<Constraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
/// True when `set` holds every flag of `flags`.
constexpr bool hasAll(Constraints set, Constraints flags) {
    return (set & flags) == flags;
}

/// Scene data of Rigidbody2D: what a copy of it keeps (see engine::Component).
struct Rigidbody2DData {
    // Written through the component's setters (the fields ending in _).
    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1.f;
    float gravityScale_ = 1.f;
    Vec2 velocity_;                // kept here while no simulated body holds it
    float angularVelocity_ = 0.f;  // degrees per second, likewise
    Constraints constraints_ = Constraints::None;
};

/// A body. Colliders on its object and on descendants without a body of their own move with it.
/// Defaults: dynamic, mass 1, gravity scale 1, no constraints. While the component is inactive
/// or disabled the body is out of the simulation (its colliders count as static ones) and its
/// settings, velocity included, are kept for when it comes back.
class Rigidbody2D final : public ComponentWith<Rigidbody2DData> {
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(BodyType type) { type_ = type; }
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type_; }
    /// Switches the type at run time (a static body made dynamic starts to fall).
    void setBodyType(BodyType type);
    /// Mass in kilograms (at least 0.0001); only dynamic bodies use it.
    float mass() const { return mass_; }
    void setMass(float mass);
    /// Multiplies the world's gravity for this body (0: floats).
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    /// Linear velocity in world units per second (zero for a static body).
    Vec2 velocity() const;
    /// Sets the linear velocity; components along frozen axes are dropped.
    void setVelocity(Vec2 velocity);
    /// Turning speed in degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    Constraints constraints() const { return constraints_; }
    /// Freezes position x, position y and/or rotation; Constraints::None releases all.
    void setConstraints(Constraints constraints);
    /// True while the body takes part in the simulation (its object active, the component enabled).
    bool simulated() const { return world_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

    /// Engine internals: a copy of a simulated body takes the body's velocities, which the
    /// physics world holds while it simulates (see Component on copies).
    static void takeLiveSceneData(Rigidbody2D& copy, const Rigidbody2D& src);

private:
    friend class PhysicsWorld;
    Vec2 maskFrozen(Vec2 v) const;


    // Simulation state, never copied.
    PhysicsWorld* world_ = nullptr;
    int32_t handle_ = -1;
};

}  // namespace engine
