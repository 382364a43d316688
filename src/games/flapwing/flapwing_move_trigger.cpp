/*
 * Moves a segment to the front of the course when the Player enters its trigger, then has both its
 * pipe pairs draw new heights.
 */
#include "games/flapwing/flapwing_move_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "games/flapwing/flapwing_game_manager.h"
#include "games/flapwing/flapwing_pipe.h"

void Bird_MoveTrigger::onTriggerEnter(engine::Collider2D& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Bird_GameManager* gm = Bird_GameManager::Instance().get();
    engine::Transform* segment = currentBg.get();
    engine::Transform* furthest = gm ? gm->firstBg.get() : nullptr;
    if (!segment || !furthest) return;
    engine::Vec3 p = segment->position();
    p.x = furthest->position().x + kSegmentLength;
    segment->setPosition(p);
    // With the furthest at x 25, the segment lands at 35; without this update the next one would
    // land on 35 too.
    gm->firstBg = segment;
    if (Bird_Pipe* pipe = pipe1.get()) pipe->RandomGeneratePosition();
    if (Bird_Pipe* pipe = pipe2.get()) pipe->RandomGeneratePosition();
}
