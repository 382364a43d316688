/*
 * Finds the bird once in start, then recomputes the camera position from it every update; without
 * a bird the camera stays put.
 */
#include "games/flapwing/flapwing_follow_bird.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

// A bird at y = 7 gives 3.4912, clamped to 2.4, so height 4.4.
engine::Vec3 Bird_FollowBird::CameraPosition(engine::Vec3 p) {
    return {p.x + kLead,
            engine::clampf(p.y - kBirdHeightOffset, -kHeightBand, kHeightBand) + kBaseHeight,
            kDepth};
}

void Bird_FollowBird::start() {
    engine::GameObject* player = engine::Engine::current().findWithTag("Player");
    bird = player;
    birdTransform = player ? &player->transform() : nullptr;
}

void Bird_FollowBird::update() {
    if (engine::Transform* t = birdTransform.get())
        transform().setPosition(CameraPosition(t->position()));
}
