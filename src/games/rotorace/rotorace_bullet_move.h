#pragma once
// Moves every projectile of the helicopter game. Player and drone bullets fly straight to the
// right; enemy bullets ("EBullet") and rockets ("ERocket") fly toward where the helicopter was
// when they were activated, with a random vertical spread, turned to face their way. Each one
// deactivates itself (back to its pool) once past its end line beyond the edge of the view.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

/// Scene data of Helicopter_BulletMove: what a copy of it keeps (see engine::Component).
struct Helicopter_BulletMoveData {
    /// The picture; its width sets the end line (scene data).
    engine::Ref<engine::SpriteRenderer> spriteRender;
    /// World units per second.
    float speed = 1.f;
    /// Hit points this projectile takes from an enemy.
    int32_t damage = 10;
};

/// Projectile motion; on every bullet and rocket template.
class Helicopter_BulletMove : public engine::ComponentWith<Helicopter_BulletMoveData> {
public:
    /// Half the vertical spread of the aim point of enemy bullets and of rockets, world units.
    static constexpr float kBulletSpread = 1.4f;
    static constexpr float kRocketSpread = 5.f;

    Helicopter_BulletMove() = default;

    /// The point the projectile reappears at when activated again (set by the gun that made it).
    void SetStartPosition(engine::Transform* value);

    /// True for "EBullet" and "ERocket".
    bool isEnemyProjectile() const;
    /// World x beyond which it is deactivated (set on the first frame).
    float endPosition() const { return endPos; }
    /// Unit direction of an enemy projectile.
    engine::Vec3 direction() const { return playerDirect; }

    /// The end line.
    void start() override;
    /// Placement and aiming.
    void onEnable() override;
    /// Motion, then the end line.
    void update() override;
    /// The view's right edge moved by `dx` (the screen changed shape): the end line of a bullet
    /// of the player's side, just beyond that edge, follows; an enemy projectile's, beyond the
    /// left edge, stays.
    void FollowRightEdge(float dx) {
        if (!isEnemyProjectile()) endPos += dx;
    }

private:
    void SetEndPosition();

    engine::Ref<engine::Transform> startPoint;
    engine::Vec3 playerDirect;
    float endPos = 0.f;
    // Taken when enabled: whether it flies as an enemy projectile, and the turn (degrees) that
    // points it along playerDirect, which does not change in flight.
    bool enemy_ = false;
    float heading_ = 0.f;
};
