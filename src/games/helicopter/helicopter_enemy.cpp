/*
 * Gives Helicopter_Enemy bodies that do nothing: callbacks and actions return at once without
 * touching any state, and the queries answer with constants.
 */
#include "games/helicopter/helicopter_enemy.h"

#include "engine/core/game_object.h"

void Helicopter_Enemy::awake() {}
void Helicopter_Enemy::start() {}
void Helicopter_Enemy::onEnable() {}
void Helicopter_Enemy::update() {}
void Helicopter_Enemy::onTriggerEnter(engine::Collider2D&) {}
void Helicopter_Enemy::approach() {}
void Helicopter_Enemy::restoreHP() {}
void Helicopter_Enemy::adoptHolder(engine::Transform*,
                                   std::vector<engine::Ref<engine::GameObject>>&) {}
engine::GameObject* Helicopter_Enemy::lastInactive(
    const std::vector<engine::Ref<engine::GameObject>>&) {
    return nullptr;
}
bool Helicopter_Enemy::fireFrom(engine::Transform*) {
    return false;
}
void Helicopter_Enemy::CreateNewBullet(engine::Transform*) {}
// The co_return makes this a coroutine, so the caller still gets a Routine, one that ends without
// waiting or firing.
engine::Routine Helicopter_Enemy::Shoot(engine::Ref<engine::Transform>) {
    co_return;
}
void Helicopter_Enemy::Kill() {}
void Helicopter_Enemy::Reward() {}
