#pragma once
// The bounty coin a killed enemy drops: flung up and to the left when released, it falls under
// its body's gravity and vanishes below the bottom edge of the view unless the helicopter takes
// it first.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

/// On the bounty coin template (tag "Coin").
class Helicopter_Coin : public engine::Component {
public:
    /// Ranges of the fling, world units per second: up, then to the left (both ends included).
    static constexpr float kMinUp = 5.5f, kMaxUp = 10.f;
    static constexpr float kMinLeft = 6.5f, kMaxLeft = 9.5f;

    Helicopter_Coin() = default;

    /// World y at or below which the coin is deactivated.
    float bottomLine() const { return endPos; }

    /// Takes the coin's own body and picture.
    void awake() override;
    /// The bottom line: the view's bottom edge less half the coin's height.
    void start() override;
    /// The fling.
    void onEnable() override;
    /// The bottom check.
    void update() override;
    /// Back to the world origin.
    void onDisable() override;
    /// The view's bottom edge moved by `dy` (the screen changed shape): the bottom line follows.
    void FollowBottomEdge(float dy) { endPos += dy; }

private:
    engine::Ref<engine::Rigidbody2D> rigid2D;
    engine::Ref<engine::SpriteRenderer> spriteRender;
    float endPos = 0.f;
};
