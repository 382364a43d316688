#pragma once
// The platform game's camera: glides after the player, but only upwards. Platform clean-up and
// the player's out-of-view death are measured against its height.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Transform;
}

/// On the scene's main camera.
class Skyhop_CameraFollow : public engine::Component {
public:
    /// Smooth time of the follow, seconds.
    static constexpr float kSmoothTime = 0.05f;
    /// The goal lies this far below the camera's first placement relative to the player.
    static constexpr float kLag = 2.f;

    Skyhop_CameraFollow() = default;

    /// The player, once found (null before).
    engine::Transform* followed() const;

    /// Until the player is found: looks for the object tagged "Player" and keeps its offset.
    void update() override;
    /// Once found: smooths towards the player and moves only when that takes it higher.
    void fixedUpdate() override;

private:
    engine::Ref<engine::Transform> target;
    engine::Vec3 offset;
    engine::Vec2 velocity;
};
