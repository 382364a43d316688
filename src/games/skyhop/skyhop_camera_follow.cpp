/*
 * Until a tagged player is found, update keeps searching; it then records the player's offset from
 * the camera, which fixedUpdate uses to smooth the camera after the player.
 */
#include "games/skyhop/skyhop_camera_follow.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/time/smooth_damp.h"

engine::Transform* Skyhop_CameraFollow::followed() const {
    return target.get();
}

void Skyhop_CameraFollow::update() {
    if (target.get()) return;
    engine::GameObject* player = engine::Engine::current().findWithTag("Player");
    if (!player) return;
    target = &player->transform();
    offset = player->transform().position() - transform().position();
}

void Skyhop_CameraFollow::fixedUpdate() {
    const engine::Transform* t = target.get();
    if (!t) return;
    const float dt = engine::Engine::current().deltaTime();
    const engine::Vec3 goal = t->position();
    const engine::Vec3 here = transform().position();
    const float x = engine::smoothDamp(here.x, goal.x - offset.x, velocity.x, kSmoothTime, dt);
    // With the camera first at y 0 and the player at -1, offset.y is -1, so a player at 3 gives a
    // goal of 3 + 1 - 2 = 2.
    const float y =
        engine::smoothDamp(here.y, goal.y - offset.y - kLag, velocity.y, kSmoothTime, dt);
    // Never down, and no sideways drift without a rise either.
    if (y > here.y) transform().setPosition({x, y, here.z});
}
