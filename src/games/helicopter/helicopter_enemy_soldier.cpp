/*
 * Marks its component as Kind::Soldier and otherwise leaves it inert: the hooks change no state,
 * and the two routines finish without waiting.
 */
#include "games/helicopter/helicopter_enemy_soldier.h"

#include "engine/core/game_object.h"

void Helicopter_EnemySoldier::registerCalls(engine::CallTable&) {}
void Helicopter_EnemySoldier::SetStartPosAndEndPos() {}
Helicopter_EnemySoldier::Kind Helicopter_EnemySoldier::kind() const {
    return Kind::Soldier;
}
void Helicopter_EnemySoldier::awake() {}
void Helicopter_EnemySoldier::start() {}
void Helicopter_EnemySoldier::onEnable() {}
void Helicopter_EnemySoldier::update() {}
void Helicopter_EnemySoldier::onDisable() {}
engine::Routine Helicopter_EnemySoldier::StartSecondStage() {
    // The co_return makes this body a coroutine, so a caller gets a Routine.
    co_return;
}
engine::Routine Helicopter_EnemySoldier::Shoot() {
    co_return;
}
void Helicopter_EnemySoldier::CreateNewBullet() {}
void Helicopter_EnemySoldier::moveLeft() {}
