#pragma once
// The component on every platform: takes the game's look, optionally mirrors its obstacle, stands
// for its fall time once the player moves, then drops and hides itself (back into the pool).

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/time/call_registry.h"
#include "engine/time/routine.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine

/// Scene data of Skyhop_PlatFormScript: what a copy of it keeps (see engine::Component).
struct Skyhop_PlatFormScriptData {
    /// The visible parts; all get the theme sprite (scene data).
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    /// The obstacle child, or none (scene data).
    engine::Ref<engine::Transform> Obstacle;
};

/// A platform. Its root carries this component and a Rigidbody2D.
class Skyhop_PlatFormScript final : public engine::ComponentWith<Skyhop_PlatFormScriptData> {
public:
    /// Seconds a platform falls (or lies below the view) before it is hidden.
    static constexpr float kHideDelay = 1.f;
    /// How far below the camera a platform may drop before it is cleaned up, world units.
    static constexpr float kBelowView = -6.f;

    Skyhop_PlatFormScript() = default;

    /// "DealyHide" is startable by name.
    static void registerCalls(engine::CallTable& table);

    /// Set-up before activation: starts the countdown of `fallTime` seconds, makes the body
    /// static, gives every renderer `sprite`, and with `ObstacleDir` 0 mirrors the obstacle about
    /// the platform's centre (relative to where it stands now).
    void Init(std::shared_ptr<engine::Sprite> sprite, int ObstacleDir, float fallTime);
    /// Waits one second, then deactivates the platform (which returns it to the pool).
    engine::Routine DealyHide();

    /// Seconds left before the platform falls (negative once it has).
    float remainingFallTime() const { return fallTime; }
    /// True while the countdown runs.
    bool counting() const { return startTime; }

    /// The countdown and the clean-up below the view, while the player moves and the game is
    /// not paused.
    void update() override;

private:
    // The countdown ran out: the platform drops and hides a second later.
    [[gnu::noinline]] void fall();
    // It is below the view: it hides a second later.
    [[gnu::noinline]] void hideBelowView();

    engine::Ref<engine::Rigidbody2D> rigidbody2;
    float fallTime = 0.f;
    bool startTime = false;
    // One pending hide per cause is enough: the earliest always finishes first, and more would
    // only allocate a routine per frame.
    bool hidePendingBelowView_ = false;
};
