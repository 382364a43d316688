/*
 * Drives soldiers, towers and cars through one pooled cycle: enter, fire a burst, leave on the
 * left, reset. SetStartPosAndEndPos fixes the lines, update advances the stages, and moveLeft
 * deactivates the object at the end line, which makes onDisable prepare the next entry. A soldier
 * therefore needs its lines set and one deactivation before its first run, since only onDisable
 * gives it a hover point and sets firstStage.
 */
#include "games/rotorace/rotorace_enemy_soldier.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/random.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"

namespace {

using Sounds = Helicopter_SoundManager;

}  // namespace

void Helicopter_EnemySoldier::registerCalls(engine::CallTable& table) {
    // The base's approach starts "Shoot" by name, so a soldier's burst depends on this entry.
    table.routine("Shoot", &Helicopter_EnemySoldier::Shoot);
    table.routine("StartSecondStage", &Helicopter_EnemySoldier::StartSecondStage);
}

// Any tag other than the tower's and the car's counts as a soldier.
Helicopter_EnemySoldier::Kind Helicopter_EnemySoldier::kind() const {
    const engine::GameObject& o = gameObject();
    if (o.compareTag(Helicopter_Const::BELVEDERE_TAG)) return Kind::Tower;
    if (o.compareTag(Helicopter_Const::ENEMY_CAR_TAG)) return Kind::Car;
    return Kind::Soldier;
}

// Does not call the base's awake, so bulletsHolder has to be taken here as well.
void Helicopter_EnemySoldier::awake() {
    spriteRender = getComponent<engine::SpriteRenderer>();
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current()) bulletsHolder = c->bulletsHolder;
}

void Helicopter_EnemySoldier::start() {
    Helicopter_Enemy::start();
}

void Helicopter_EnemySoldier::SetStartPosAndEndPos() {
    // The controller calls this on fresh copies that may not have woken yet.
    const engine::SpriteRenderer* picture = spriteRender.get();
    if (!picture) picture = getComponent<engine::SpriteRenderer>();
    const engine::Camera* camera = engine::Camera::main();
    const float left = camera ? camera->screenToWorldPoint({0.f, 0.f, 0.f}).x : 0.f;
    const float width = camera ? camera->viewWidth() : 0.f;
    // Half the picture plus a 0.5 margin puts the object fully out of view. With a picture 2 wide
    // and a view from -10 to 10, h is 1.5, startPos 11.5 and endPos -11.5.
    const float h = 0.5f + (picture ? picture->bounds().w * 0.5f : 0.f);
    startPos = kind() == Kind::Tower ? transform().position().x : left + width + h;
    endPos = left - h;
}

// Leaves out the base's target setting, which would overwrite the hover point chosen in onDisable.
void Helicopter_EnemySoldier::onEnable() {
    restoreHP();
}

void Helicopter_EnemySoldier::update() {
    if (kind() == Kind::Soldier) {
        approach();
        if (firstStage) return;
        // The flag keeps the wait from being started again on each frame until secondStage is set.
        if (!activeSecondStage) {
            activeSecondStage = true;
            startRoutine(StartSecondStage());
        }
        if (!secondStage) return;
        moveLeft(true);
        return;
    }
    // For towers and cars the same flag marks the burst as already started.
    if (!activeSecondStage) {
        activeSecondStage = true;
        startRoutine(Shoot());
    }
    // Towers stand on the ground, which stops with the game; cars drive on.
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    moveLeft(!(kind() == Kind::Tower && c && c->GameOver));
}

// The end line is tested even when `move` is false. At speed 15 a frame of 0.02 s moves the object
// 0.3 units.
void Helicopter_EnemySoldier::moveLeft(bool move) {
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    if (move) {
        p.x -= engine::Engine::current().deltaTime() * speed;
        t.setPosition(p);
    }
    if (p.x <= endPos) gameObject().setActive(false);
}

void Helicopter_EnemySoldier::onDisable() {
    engine::Transform& t = transform();
    if (kind() == Kind::Soldier) {
        engine::Random& rng = engine::random();
        const float y = rng.range(minPosSpawn, maxPosSpawn);
        t.setPosition({startPos, y, 0.f});
        // Entry and hover point share the same random y, so the soldier flies in level.
        firstTargetPos = {rng.range(firstPosition1, firstPosition2), y, 0.f};
        firstStage = true;
        secondStage = false;
    } else {
        t.setPosition({startPos, t.position().y, 0.f});
    }
    // Rearms the burst or the dash for the next use.
    activeSecondStage = false;
}

void Helicopter_EnemySoldier::FollowRightEdge(float dx) {
    startPos += dx;
}

engine::Routine Helicopter_EnemySoldier::StartSecondStage() {
    co_await engine::waitSeconds(waitTimeBeforeMove);
    secondStage = true;
}

// One sound covers the whole burst. The limit is tested after firing, so a bulletLimit of 1 or
// less still gives one shot.
engine::Routine Helicopter_EnemySoldier::Shoot() {
    Sounds::play(bulletLimit == 1 ? &Sounds::enemyShootSinger : &Sounds::enemyShootSpread);
    int shots = 0;
    bulletList.adopt(bulletsHolder.get());
    for (;;) {
        const Helicopter_HGameController* c = Helicopter_HGameController::Current();
        if (!c || c->GameOver) co_return;
        fireOne(firePoint.get());
        if (++shots >= bulletLimit) co_return;
        co_await engine::waitSeconds(fireRate);
    }
}

void Helicopter_EnemySoldier::CreateNewBullet() {
    Helicopter_Enemy::CreateNewBullet(firePoint.get());
}
