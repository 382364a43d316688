/*
 * Flies a projectile in a straight line and deactivates it at an end line. Each activation puts it
 * back at its start point and, for an enemy's, fixes a direction and heading that update() follows
 * without steering again; the player's side moves along x alone. The end line is worked out in
 * start() and not again on activation.
 */
#include "games/rotorace/rotorace_bullet_move.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_player_controller.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}  // namespace

void Helicopter_BulletMove::SetStartPosition(engine::Transform* value) {
    startPoint = value;
}

bool Helicopter_BulletMove::isEnemyProjectile() const {
    const engine::GameObject& o = gameObject();
    return o.compareTag(Helicopter_Const::ENEMY_BULLET_TAG) ||
           o.compareTag(Helicopter_Const::ENEMY_ROCKET_TAG);
}

void Helicopter_BulletMove::start() {
    SetEndPosition();
}

void Helicopter_BulletMove::SetEndPosition() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float left = camera->screenToWorldPoint({0.f, 0.f, 0.f}).x;
    const float width = camera->viewWidth();
    const engine::SpriteRenderer* picture = spriteRender.get();
    const float half = picture ? picture->bounds().w * 0.5f : 0.f;
    // The half width lets the picture clear the edge first: with left -8, width 16 and half 0.25,
    // the lines are -8.25 and 8.25.
    endPos = isEnemyProjectile() ? left - half : left + width + half;
}

void Helicopter_BulletMove::onEnable() {
    // This comes before aiming, which measures from the new position.
    if (engine::Transform* point = startPoint.get()) transform().setPosition(point->position());
    enemy_ = isEnemyProjectile();
    if (!enemy_) return;

    const Helicopter_PlayerController* player = Helicopter_PlayerController::Instance();
    // With no player the aim point is centred on the world origin.
    const engine::Vec3 target = player ? player->transform().position() : engine::Vec3{};
    const float spread =
        gameObject().compareTag(Helicopter_Const::ENEMY_ROCKET_TAG) ? kRocketSpread : kBulletSpread;
    const float r = engine::random().range(-spread, spread);
    const engine::Vec3 from = transform().position();
    // The spread shifts the aim point, not the angle, so it turns a near shot more: an offset of 5
    // on a level target is about 27 degrees from 10 units away, 45 from 5.
    const engine::Vec3 to{target.x - from.x, target.y + r - from.y, 0.f - from.z};
    const float length = std::sqrt(to.x * to.x + to.y * to.y + to.z * to.z);
    // A projectile made right on the aim point has no way to go; it keeps its last one.
    if (length > 0.f) playerDirect = {to.x / length, to.y / length, to.z / length};
    // atan2 keeps the quadrant, so a flight straight to the left gives 180 degrees, not 0.
    heading_ = std::atan2(playerDirect.y, playerDirect.x) * kRadToDeg;
}

void Helicopter_BulletMove::update() {
    const float t = engine::Engine::current().deltaTime();
    engine::Transform& tr = transform();
    engine::Vec3 p = tr.position();
    if (enemy_) {
        p = {p.x + playerDirect.x * t * speed, p.y + playerDirect.y * t * speed,
             p.z + playerDirect.z * t * speed};
        tr.setPosition(p);
        tr.setEulerAngles({0.f, 0.f, heading_});
        if (p.x <= endPos) gameObject().setActive(false);
    } else {
        p.x += t * speed;
        tr.setPosition(p);
        if (p.x >= endPos) gameObject().setActive(false);
    }
}
