/*
 * Runs an enemy from its entry to its death. Enabling it sets a target, update glides toward that
 * target, and arrival starts the firing routines, which reuse bullets from a pool filled from the
 * controller's holder. Trigger hits lower HP and shrink the bar; at zero, Kill pays out through
 * the controller and deactivates the object. originalHP stays 0 until start has run, and both
 * restoreHP and the hit code rely on that.
 */
#include "games/rotorace/rotorace_enemy.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/time/smooth_damp.h"
#include "games/rotorace/rotorace_bullet_move.h"
#include "games/rotorace/rotorace_const.h"
#include "games/rotorace/rotorace_h_game_controller.h"
#include "games/rotorace/rotorace_sound_manager.h"

namespace {

using Sounds = Helicopter_SoundManager;

// Gives null when no object carries the tag; fireOne and CreateNewBullet then fall back to the
// enemy's own position.
engine::Transform* taggedTransform(const char* tag) {
    engine::GameObject* o = engine::Engine::current().findWithTag(tag);
    return o ? &o->transform() : nullptr;
}

}  // namespace

void Helicopter_Enemy::awake() {
    firePoint1 = taggedTransform(Helicopter_Const::FIRE_POINT_1_TAG);
    firePoint2 = taggedTransform(Helicopter_Const::FIRE_POINT_2_TAG);
    firePoint3 = taggedTransform(Helicopter_Const::FIRE_POINT_3_TAG);
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current()) bulletsHolder = c->bulletsHolder;
}

void Helicopter_Enemy::start() {
    bulletList.clear();
    originalHP = HP;
}

// The target takes the enemy's current y, so the approach runs level from the entry point.
void Helicopter_Enemy::onEnable() {
    firstStage = true;
    const Helicopter_HGameController* c = Helicopter_HGameController::Current();
    firstTargetPos = {c ? c->endPosBigBoss : 0.f, transform().position().y, 0.f};
    restoreHP();
}

void Helicopter_Enemy::FollowRightEdge(float dx) {
    firstTargetPos.x += dx;
}

void Helicopter_Enemy::update() {
    approach();
}

void Helicopter_Enemy::restoreHP() {
    // Zero means start has not yet copied the scene's HP; restoring now would wipe out that value.
    if (originalHP == 0) return;
    HP = originalHP;
    if (engine::Transform* bar = hpBar.get()) bar->setLocalScale({1.f, 1.f, 1.f});
}

void Helicopter_Enemy::approach() {
    if (!firstStage) return;
    const float dt = engine::Engine::current().deltaTime();
    engine::Transform& t = transform();
    engine::Vec3 p = t.position();
    // Each axis keeps its own velocity component, which smoothDamp updates for the next frame.
    p.x = engine::smoothDamp(p.x, firstTargetPos.x, currentVelocity.x, smoothTime, dt);
    p.y = engine::smoothDamp(p.y, firstTargetPos.y, currentVelocity.y, smoothTime, dt);
    p.z = engine::smoothDamp(p.z, firstTargetPos.z, currentVelocity.z, smoothTime, dt);
    t.setPosition(p);
    // Enemies come in from the right, so "arrived" is a one-sided test.
    if (p.x - firstTargetPos.x >= kArrivalDistance) return;
    // Cleared before firing starts, so later frames return at the top and the routines start once
    // per approach.
    firstStage = false;
    const std::string& name = gameObject().name();
    if (name == kBigBossName || name == kBossName) {
        startRoutine(Shoot(firePoint1));
        startRoutine(Shoot(firePoint2));
        startRoutine(Shoot(firePoint3));
        if (name == kBossName) startRoutine("ShootRocket");
    } else {
        // Started by name so that a derived kind's registered routine runs, such as the soldier's
        // single burst, rather than the endless one below.
        startRoutine("Shoot");
    }
}

// A null firePoint is allowed. Reused bullets are moved before they are activated, so they are
// already in place when they wake.
void Helicopter_Enemy::fireOne(engine::Transform* firePoint) {
    if (engine::GameObject* bullet = bulletList.firstFree()) {
        bullet->transform().setPosition(firePoint ? firePoint->position() : transform().position());
        bullet->setActive(true);
    } else {
        CreateNewBullet(firePoint);
    }
}

void Helicopter_Enemy::CreateNewBullet(engine::Transform* firePoint) {
    const engine::GameObject* bulletTemplate = this->bulletTemplate.get();
    if (!bulletTemplate) return;
    // A missing fire point is a scene fault; the shot then leaves from the enemy itself.
    const engine::Vec3 at = firePoint ? firePoint->position() : transform().position();
    engine::Transform* holder = bulletsHolder.get();
    engine::GameObject* copy = engine::Engine::current().instantiate(
        *bulletTemplate, holder ? &holder->gameObject() : nullptr, at, {});
    bulletList.add(copy);
}

// Shots are counted per routine, while a boss's three routines share one bulletList. With
// bulletLimit 3 and fireRate 0.1, shots leave at 0, 0.1 and 0.2 s; the next burst begins 2 s after
// the third, at 2.2 s.
engine::Routine Helicopter_Enemy::Shoot(engine::Ref<engine::Transform> firePoint) {
    int shots = 0;
    // Every enemy shares the holder's bullets; firing takes them as they stand now.
    bulletList.adopt(bulletsHolder.get());
    for (;;) {
        const Helicopter_HGameController* c = Helicopter_HGameController::Current();
        // Tested again after every wait, because the game can end while the routine sleeps.
        if (!c || c->GameOver) co_return;
        // The very first bullet of an empty pool is made without a sound.
        if (!bulletList.empty()) Sounds::play(&Sounds::enemyShootSpread);
        fireOne(firePoint.get());
        if (++shots < bulletLimit) {
            co_await engine::waitSeconds(fireRate);
        } else {
            shots = 0;
            co_await engine::waitSeconds(kBurstPause);
        }
    }
}

void Helicopter_Enemy::onTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& bullet = other.gameObject();
    if (!bullet.compareTag(Helicopter_Const::PLAYER_BULLET_TAG) &&
        !bullet.compareTag(Helicopter_Const::PLAYER_MINI_BULLET_TAG))
        return;
    Sounds::play(&Sounds::shootHitEnemy);
    if (const auto* move = bullet.getComponent<Helicopter_BulletMove>()) HP -= move->damage;
    if (engine::Transform* bar = hpBar.get()) {
        // (Before the first frame there is no full amount yet; the bar then stays full.)
        const float share = HP <= 0          ? 0.f
                            : originalHP > 0 ? static_cast<float>(HP) / originalHP
                                             : 1.f;
        bar->setLocalScale({share, 1.f, 1.f});
    }
    if (HP <= 0) Kill();
    // Deactivating the bullet is what marks it free for the gun that searches its pool for
    // inactive ones.
    bullet.setActive(false);
}

// The position is read before deactivation, and effect, coins and reward are all skipped when
// there is no controller.
void Helicopter_Enemy::Kill() {
    engine::GameObject& self = gameObject();
    const bool boss = self.name() == kBossName || self.name() == kBigBossName;
    if (self.compareTag(Helicopter_Const::BELVEDERE_TAG))
        Sounds::play(&Sounds::explodeTower);
    else
        Sounds::play(boss ? &Sounds::enemyMediumExplode : &Sounds::enemySmallExplode);
    const engine::Vec3 at = transform().position();
    if (Helicopter_HGameController* c = Helicopter_HGameController::Current()) {
        ++c->KilledEnemy;
        c->CreateEffect(Helicopter_Const::EXPLOSION_EFFECT, c->explosionTemplate.get(),
                        c->explosionHolder.get(), at);
        c->SpawnBounty(amountOfCoin, at);
        Reward();
    }
    // A normal boss hangs under its animated parent: the whole rig leaves.
    engine::GameObject* parent = self.parent();
    if (self.name() == kBossName && parent)
        parent->setActive(false);
    else
        self.setActive(false);
}

// Call only while a controller exists: the pointer is dereferenced unchecked, and Kill tests it
// first.
void Helicopter_Enemy::Reward() {
    Helicopter_HGameController& c = *Helicopter_HGameController::Current();
    const std::string& name = gameObject().name();
    // The bonus is added before UpdateScore, and the score is updated before Victory.
    auto win = [&] {
        c.BossBonus += bonus;
        c.UpdateScore();
        c.Victory();
    };
    if (name == kBigBossName) {
        win();
    } else if (name == kBossName) {
        // On level 5 the first "Boss" kill sets BossDead_1 and the second wins. On level 6 "Boss"
        // kills only set the two flags, and the win here comes from the "Big Boss".
        const bool twoBossLevel = c.mapLevel == 5 || c.mapLevel == 6;
        if (!twoBossLevel)
            win();
        else if (!c.BossDead_1)
            c.BossDead_1 = true;
        else if (c.mapLevel == 6)
            c.BossDead_2 = true;
        else
            win();
    } else {
        c.EnemyBonus += bonus;
        c.UpdateScore();
    }
}
