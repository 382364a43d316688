#pragma once
// Recycles a background segment and its pipe pairs ahead of the bird: the course has no end.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine
class Bird_Pipe;

/// Scene data of Bird_MoveTrigger: what a copy of it keeps (see engine::Component).
struct Bird_MoveTriggerData {
    /// The segment that carries this trigger (scene data).
    engine::Ref<engine::Transform> currentBg;
    /// The segment's two pipe pairs (scene data).
    engine::Ref<Bird_Pipe> pipe1;
    engine::Ref<Bird_Pipe> pipe2;
};

/// On a trigger collider that travels with its segment.
class Bird_MoveTrigger : public engine::ComponentWith<Bird_MoveTriggerData> {
public:
    /// Course segments lie this far apart along x.
    static constexpr float kSegmentLength = 10.f;

    /// The Player reaching the trigger moves currentBg one segment beyond the furthest one
    /// (Bird_GameManager::firstBg), makes it the furthest, and gives its pairs new heights.
    void onTriggerEnter(engine::Collider2D& other) override;
};
