/*
 * Glides an escort drone toward its target point after the inherited gun step; currentVelocity
 * carries the smoothing from one frame to the next.
 */
#include "games/rotorace/rotorace_drones.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/time/smooth_damp.h"

// With the flag cleared, the gun's update starts a new firing routine once the controller's
// StartFire is set.
void Helicopter_Drones::Reset() {
    activateGun = false;
}

void Helicopter_Drones::start() {
    Helicopter_Gun::start();
}

void Helicopter_Drones::update() {
    Helicopter_Gun::update();
    const engine::Transform* target = targetPosition.get();
    if (!target) return;
    const float dt = engine::Engine::current().deltaTime();
    const engine::Vec3 at = transform().position();
    const engine::Vec3 goal = target->position();
    transform().setPosition({engine::smoothDamp(at.x, goal.x, currentVelocity.x, smoothTime, dt),
                             engine::smoothDamp(at.y, goal.y, currentVelocity.y, smoothTime, dt),
                             engine::smoothDamp(at.z, goal.z, currentVelocity.z, smoothTime, dt)});
}
