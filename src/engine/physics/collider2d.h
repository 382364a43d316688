#pragma once
// Base of the 2D colliders: the shape an object occupies for contacts, triggers and ray casts.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

/// Scene data of Collider2D: what a copy of it keeps (see engine::Component).
struct Collider2DData {
    // Written through the component's setters (the fields ending in _).
    bool trigger_ = false;
    Vec2 offset_;
};

/// A collider. It moves with the Rigidbody2D on its object or its nearest ancestor; without one
/// it is static, and moving its transform by code moves it. A trigger collider does not push;
/// it reports overlaps (onTriggerEnter / onTriggerExit). The collider takes part in physics
/// while its object is active and the component is enabled.
class Collider2D : public ComponentWith<Collider2DData> {
public:
    ~Collider2D() override;

    /// Triggers report overlaps and never push anything.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool isTrigger);
    /// Shift of the shape's centre from the object's origin, in local units (before scale).
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    /// The enabled Rigidbody2D on this object or its nearest ancestor, or null (a static collider).
    Rigidbody2D* attachedRigidbody() const;
    /// World-space axis-aligned bounding box of the shape as placed now.
    Rect bounds() const;

    /// The shape in the object's local space: box centre and half extents, before the transform.
    virtual void localBox(Vec2& center, Vec2& halfExtents) const = 0;

    void onEnable() override;
    void onDisable() override;

protected:
    Collider2D() = default;
    /// Subclasses call this when their shape settings change.
    void shapeChanged();

private:
    friend class PhysicsWorld;

    // Simulation state, never copied.
    PhysicsWorld* world_ = nullptr;
    int32_t handle_ = -1;
};

}  // namespace engine
