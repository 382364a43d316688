/*
 * Moves its tile left by frame time, also without a controller, until GameOver is set.
 */
#include "games/rotorace/scene/rotorace_scroll.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "games/rotorace/rotorace_h_game_controller.h"

namespace scenes {

void RotorAceScroll::update() {
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    if (c && c->GameOver) return;
    engine::Vec3 p = transform().localPosition();
    p.x -= speed * engine::Engine::current().deltaTime();
    // Adding span keeps the overshoot, so tiles stay flush: with wrapAt -5 and span 30, -5.2
    // becomes 24.8.
    if (p.x <= wrapAt) p.x += span;
    transform().setLocalPosition(p);
}

}  // namespace scenes
