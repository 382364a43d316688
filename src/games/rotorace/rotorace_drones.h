#pragma once
// An escort drone: a gun of its own (tag "Drones") that follows its target point with critically
// damped smoothing.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "games/rotorace/rotorace_gun.h"

/// Scene data of Helicopter_Drones: what a copy of it keeps (see engine::Component).
struct Helicopter_DronesData {
    /// The point the drone follows (scene data).
    engine::Ref<engine::Transform> targetPosition;
    /// Smoothing time in seconds (scene data).
    float smoothTime = 0.f;
};

/// One of the player's two drones.
class Helicopter_Drones : public engine::ComponentWith<Helicopter_DronesData, Helicopter_Gun> {
public:
    Helicopter_Drones() = default;

    /// Clears the gun's started flag, so that it starts again with the next level.
    void Reset();

    /// The gun's first-frame step.
    void start() override;
    /// The gun's per-frame step, then following.
    void update() override;

private:
    engine::Vec3 currentVelocity;
};
