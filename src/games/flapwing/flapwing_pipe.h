#pragma once
// A pipe pair: its gap size by difficulty, its height (random, or gliding), and its score.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/tweens.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class Transform;
}  // namespace engine

/// Scene data of Bird_Pipe: what a copy of it keeps (see engine::Component).
struct Bird_PipeData {
    /// Child "pipe_up", the upper pipe.
    engine::Ref<engine::Transform> pipe_up;
    /// Child "pipe_down", the lower pipe.
    engine::Ref<engine::Transform> pipe_down;
    /// The pair's own gap trigger.
    engine::Ref<engine::BoxCollider2D> boxCollider;
};

/// On a pipe pair object whose box trigger spans the gap, with an AudioSource (the score sound)
/// and the children "pipe_up" and "pipe_down". Its local y is the gap's height in its segment.
class Bird_Pipe : public engine::ComponentWith<Bird_PipeData> {
public:
    /// Lowest local y of the pair.
    static constexpr float kLowY = -0.4f;
    /// Highest local y of the pair.
    static constexpr float kHighY = -0.1f;
    /// Shortest and longest leg of the glide, seconds.
    static constexpr float kGlideMinSeconds = 5.f;
    static constexpr float kGlideMaxSeconds = 10.f;

    Bird_Pipe() = default;

    /// Applies difficulty `index`: 0 widens the gap by 0.2, 1 by 0.1, 3 makes the pair glide,
    /// anything else keeps it. Repeated calls add up.
    void SetUpOrDown(int index);
    /// A new random height in [-0.4, -0.1], unless the difficulty is 3 (gliding pairs keep theirs).
    void RandomGeneratePosition();
    /// One leg of the glide: from -0.1 or above down to -0.4, from -0.4 or below up to -0.1,
    /// over 5 to 10 s; each leg starts the next. A height in between starts nothing.
    void MoveGeneratePosition();

    /// Finds "pipe_up", "pipe_down" and the gap trigger.
    void awake() override;
    /// The Player leaving the gap scores (whatever the game state).
    void onTriggerExit(engine::Collider2D& other) override;

private:
    void widen(float half);
    engine::TweenHandle glide_;
};
