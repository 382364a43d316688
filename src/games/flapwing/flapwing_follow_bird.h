#pragma once
// The camera of the bird game: leads the bird and follows its height within a band.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

/// Scene data of Bird_FollowBird: what a copy of it keeps (see engine::Component).
struct Bird_FollowBirdData {
    /// The object tagged "Player" (found on the first frame).
    engine::Ref<engine::GameObject> bird;
    /// Its transform.
    engine::Ref<engine::Transform> birdTransform;
};

/// On the camera object.
class Bird_FollowBird : public engine::ComponentWith<Bird_FollowBirdData> {
public:
    /// How far the camera looks ahead of the bird, world units.
    static constexpr float kLead = 1.99f;
    /// Bird height at which the camera sits at kBaseHeight.
    static constexpr float kBirdHeightOffset = 3.5088f;
    /// The camera's height moves at most this far from kBaseHeight.
    static constexpr float kHeightBand = 2.4f;
    static constexpr float kBaseHeight = 2.f;
    static constexpr float kDepth = -10.f;

    /// Camera position for a bird at `birdPosition`: (x + 1.99, clamp(y - 3.5088, -2.4, 2.4) + 2,
    /// -10).
    static engine::Vec3 CameraPosition(engine::Vec3 birdPosition);

    Bird_FollowBird() = default;

    /// Finds the bird.
    void start() override;
    /// Places the camera.
    void update() override;
};
